#include "engine/assets/AssetChecker.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/assets/Assets.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneFiles.h"
#include "engine/assets/ValueCodecs.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

namespace {
// A file of that extension with a name before it.
bool HasExtension(const std::string& file, std::string_view extension) {
    return file.size() > extension.size() && file.ends_with(extension);
}
}  // namespace

AssetCheckReport CheckAssets(const std::string& assetsDir) {
    namespace fs = std::filesystem;
    InstallAssets(assetsDir);
    AssetCheckReport report;
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(assetsDir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        files.push_back(it->path().lexically_relative(assetsDir).generic_string());
    }
    if (ec) report.faults.push_back(assetsDir + ": can't be listed: " + ec.message());
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) {
        CompiledFile compiled;
        if (HasExtension(f, ".scene.json")) {
            ++report.scenes;
            compiled = SceneFiles::CompileSceneFile(f);
        } else if (HasExtension(f, ".prefab.json")) {
            ++report.prefabs;
            compiled = SceneFiles::CompilePrefabFile(f);
        } else {
            continue;
        }
        for (auto& e : compiled.errors) report.faults.push_back(std::move(e));
    }
    // A field without a codec can be neither loaded nor copied by Instantiate.
    for (const TypeInfo* type : TypeRegistry::Instance().All())
        for (const FieldInfo& f : type->fields)
            if (!ValueCodecs::Find(f.type))
                report.faults.push_back("component type " + type->name + ": field '" + f.name +
                                        "' has no value codec (" + ShortTypeName(f.type) + ")");
    return report;
}

int RunAssetCheck(const std::string& assetsDir, std::FILE* out) {
    const AssetCheckReport report = CheckAssets(assetsDir);
    for (const std::string& f : report.faults) std::fprintf(out, "%s\n", f.c_str());
    std::fprintf(out, "checked %d scenes and %d prefabs: %zu %s\n", report.scenes, report.prefabs, report.faults.size(),
                 report.faults.size() == 1 ? "fault" : "faults");
    return report.faults.empty() ? 0 : 1;
}

}  // namespace Engine
