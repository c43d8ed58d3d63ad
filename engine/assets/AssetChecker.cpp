/*
 * Checks an assets folder without starting the game: CheckAssets lists the files, sends each down
 * one road and gathers the faults, and RunAssetCheck prints them and turns them into an exit code.
 * Scenes and prefabs are known by their ending and compiled; other files go to the first
 * registered kind that claims them, and JSON that nobody claims just has to parse. The kinds live
 * in one process-wide list, so a module has to add its own before the check runs. Loaders that
 * report through the log are heard by swapping the debug sink while they run.
 */
#include "engine/assets/AssetChecker.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneFiles.h"
#include "engine/assets/ValueCodecs.h"
#include "engine/core/Debug.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

namespace {

// A file of that extension with a name before it.
bool HasExtension(const std::string& file, std::string_view extension) {
    return file.size() > extension.size() && file.ends_with(extension);
}

// The list is a function-local static, so it is built on first use and AddAssetFileKind works even
// from another file's start-up code. The bundle kind holds the first place and is asked first.
std::vector<AssetFileKind>& Kinds() {
    static std::vector<AssetFileKind> kinds = [] {
        // A language bundle's folder: its index and every file it lists.
        AssetFileKind bundles{"bundle", "bundles",
                              [](const std::string& relative, const nlohmann::json* doc) {
                                  return (relative == "index.json" || relative.ends_with("/index.json")) && doc &&
                                         doc->is_object() && doc->contains("assets");
                              },
                              [](const std::string& relative, const std::string&) {
                                  // Cuts the 10 characters of "index.json" and keeps the slash:
                                  // "Bundles/english/index.json" (26) becomes "Bundles/english/"
                                  // (16).
                                  const std::string folder = relative.substr(0, relative.size() - 10);
                                  std::vector<std::string> faults;
                                  for (std::string& e : ErrorsLoggedBy(
                                           [&] { AssetBundle::LoadFromFolder(Resources::root() + "/" + folder); }))
                                      faults.push_back(relative + ": " + e);
                                  return faults;
                              }};
        return std::vector<AssetFileKind>{std::move(bundles)};
    }();
    return kinds;
}

// Lends its two names to the count and the summary. Its functions are null, so it must stay out of
// Kinds(), where CheckAssets would call them.
const AssetFileKind OTHER_JSON{"other JSON file", "other JSON files", nullptr, nullptr};

}  // namespace

void AddAssetFileKind(AssetFileKind kind) {
    auto& kinds = Kinds();
    for (AssetFileKind& k : kinds) {
        // Replacing in place keeps the kind's turn in the order of claims and keeps the summary
        // from counting one name twice.
        if (k.name == kind.name) {
            k = std::move(kind);
            return;
        }
    }
    kinds.push_back(std::move(kind));
}

std::vector<std::string> ErrorsLoggedBy(const std::function<void()>& load) {
    std::vector<std::string> errors;
    // While `load` runs this sink takes the messages of all types; those that aren't errors are
    // dropped.
    Debug::Sink previous = Debug::SwapSink([&errors](ELogType type, std::string_view text) {
        if (type == ELogType::Error) errors.emplace_back(text);
    });
    load();
    // The temporary sink holds a reference to the local `errors`, so it has to be gone before this
    // function returns.
    Debug::SetSink(std::move(previous));
    return errors;
}

AssetCheckReport CheckAssets(const std::string& assetsDir) {
    namespace fs = std::filesystem;
    // Comes before any reading, because the compilers and Resources are given paths relative to
    // the installed folder.
    InstallAssets(assetsDir);
    AssetCheckReport report;
    std::vector<std::string> files;
    std::error_code ec;
    // The error_code forms report a missing or unreadable folder instead of throwing. A failed
    // step ends the walk, and the files found up to then are still checked.
    for (fs::recursive_directory_iterator it(assetsDir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        files.push_back(it->path().lexically_relative(assetsDir).generic_string());
    }
    if (ec) report.faults.push_back(assetsDir + ": can't be listed: " + ec.message());
    // Directory order is unspecified; sorting makes the report the same on every run.
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) {
        if (HasExtension(f, ".scene.json") || HasExtension(f, ".prefab.json")) {
            const bool scene = HasExtension(f, ".scene.json");
            ++(scene ? report.scenes : report.prefabs);
            CompiledFile compiled = scene ? SceneFiles::CompileSceneFile(f) : SceneFiles::CompilePrefabFile(f);
            for (auto& e : compiled.errors) report.faults.push_back(std::move(e));
            continue;
        }
        // Files that aren't JSON are read too, since a kind may claim them by name and its check
        // wants the text.
        const std::optional<std::string> text = Resources::ReadAssetFile(f);
        if (!text) {
            report.faults.push_back(f + ": can't be read");
            continue;
        }
        std::string jsonError;
        // `doc` stays empty for a file that isn't JSON and for JSON that doesn't parse. A broken
        // index.json is therefore not claimed by the bundle kind and ends below as invalid JSON,
        // with `jsonError` as the reason.
        const std::optional<nlohmann::json> doc =
            HasExtension(f, ".json") ? ParseJsonFile(*text, jsonError) : std::nullopt;
        const auto kind = std::find_if(Kinds().begin(), Kinds().end(),
                                       [&](const AssetFileKind& k) { return k.claims(f, doc ? &*doc : nullptr); });
        if (kind != Kinds().end()) {
            ++report.others[kind->name];
            for (std::string& e : kind->check(f, *text)) report.faults.push_back(std::move(e));
        } else if (HasExtension(f, ".json")) {
            ++report.others[OTHER_JSON.name];
            if (!doc) report.faults.push_back(f + ": not valid JSON: " + jsonError);
        }
    }
    // A field without a codec can be neither loaded nor copied by Instantiate.
    for (const TypeInfo* type : TypeRegistry::Instance().All())
        for (const FieldInfo& f : type->fields)
            if (!ValueCodecs::Find(f.type))
                report.faults.push_back("component type " + type->name + ": field '" + f.name +
                                        "' has no value codec (" + ShortTypeName(f.type) + ")");
    // A table read on the way to a file that uses it reports its faults there and again as itself.
    std::set<std::string> seen;
    // insert() says false for a text already in the set, so the first of equal faults stays: A, B,
    // A becomes A, B.
    std::erase_if(report.faults, [&seen](const std::string& f) { return !seen.insert(f).second; });
    return report;
}

int RunAssetCheck(const std::string& assetsDir, std::FILE* out) {
    const AssetCheckReport report = CheckAssets(assetsDir);
    for (const std::string& f : report.faults) std::fprintf(out, "%s\n", f.c_str());
    std::vector<std::string> counts = {std::to_string(report.scenes) + " scenes",
                                       std::to_string(report.prefabs) + " prefabs"};
    // A kind without files is left out of the summary, while scenes and prefabs are listed even at
    // zero.
    auto count = [&](const AssetFileKind& kind) {
        if (auto it = report.others.find(kind.name); it != report.others.end())
            counts.push_back(std::to_string(it->second) + " " + (it->second == 1 ? kind.name : kind.plural));
    };
    for (const AssetFileKind& kind : Kinds()) count(kind);
    count(OTHER_JSON);
    std::string checked;
    // Joins with commas and a last "and": two counts give "a and b", three give "a, b and c".
    for (size_t i = 0; i < counts.size(); ++i)
        checked += (i == 0 ? "" : i + 1 == counts.size() ? " and " : ", ") + counts[i];
    std::fprintf(out, "checked %s: %zu %s\n", checked.c_str(), report.faults.size(),
                 report.faults.size() == 1 ? "fault" : "faults");
    return report.faults.empty() ? 0 : 1;
}

}  // namespace Engine
