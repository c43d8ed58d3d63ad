/*
 * Turns an asset path into shared skeleton data and keeps the result for the process. Load looks
 * in the cache first, then resolves the path to a file, parses it and stores the outcome, even a
 * failure. The root set by SetRoot decides which files can be reached, so it has to be in place
 * before the first Load of a path.
 */
#include "engine/skeleton/SkeletonDataLibrary.h"

#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/skeleton/SkeletonJson.h"

namespace Engine {

namespace {
struct LibraryState {
    std::string root;
    // (path, scale) -> data; a failed load is remembered as none so it is reported once.
    std::map<std::pair<std::string, float>, std::shared_ptr<const SkeletonData>, std::less<>> loaded;
};
LibraryState& State() {
    static LibraryState state;
    return state;
}

// Inside `root` only, once a root is set: paths come from scene data and must not reach files
// elsewhere on the machine. Without a root (tools, tests) a path is taken as given.
bool Inside(const std::filesystem::path& root, const std::filesystem::path& file) {
    std::error_code ec;
    // Resolves "..", "." and symbolic links, so the comparison sees real locations.
    const auto r = std::filesystem::weakly_canonical(root, ec);
    const auto f = std::filesystem::weakly_canonical(file, ec);
    if (ec) return false;
    // Compares whole path components, so "/game/assets2" does not count as inside "/game/assets"
    // as a text prefix would.
    auto ri = r.begin(), fi = f.begin();
    for (; ri != r.end(); ++ri, ++fi)
        if (fi == f.end() || *ri != *fi) return false;
    return true;
}

std::string Resolve(const std::string& path) {
    std::error_code ec;
    if (State().root.empty()) {
        for (const std::string& c : {path, path + ".json"})
            if (std::filesystem::is_regular_file(c, ec)) return c;
        return {};
    }
    const std::filesystem::path root(State().root);
    const std::filesystem::path relative(path);
    // Joining an absolute path to the root would discard the root.
    if (relative.is_absolute()) return {};
    for (const std::string& c : {(root / relative).string(), (root / relative).string() + ".json"})
        if (std::filesystem::is_regular_file(c, ec) && Inside(root, c)) return c;
    return {};
}
}  // namespace

void SkeletonDataLibrary::SetRoot(std::string folder) { State().root = std::move(folder); }
const std::string& SkeletonDataLibrary::root() { return State().root; }

std::shared_ptr<const SkeletonData> SkeletonDataLibrary::Load(std::string_view path, float scale) {
    auto key = std::make_pair(std::string(path), scale);
    auto& loaded = State().loaded;
    // A hit may hold null, from an earlier failure. The key is the exact text and scale, so
    // "doctor" and "doctor.json" are separate entries.
    if (auto it = loaded.find(key); it != loaded.end()) return it->second;

    std::shared_ptr<const SkeletonData> data;
    const std::string file = Resolve(key.first);
    if (file.empty()) {
        Debug::LogError("Skeleton file \"" + key.first + "\": not found");
    } else {
        SkeletonLoadResult result = SkeletonJson::ReadFile(file, scale);
        if (result) {
            data = std::move(result.data);
        } else {
            Debug::LogError(result.error);
        }
    }
    loaded.emplace(std::move(key), data);
    return data;
}

void SkeletonDataLibrary::Add(std::string path, std::shared_ptr<const SkeletonData> data, float scale) {
    // Replaces an existing entry, including a remembered failure.
    State().loaded[std::make_pair(std::move(path), scale)] = std::move(data);
}

// Skeletons still holding data keep it alive; the root stays set.
void SkeletonDataLibrary::Clear() { State().loaded.clear(); }

}  // namespace Engine
