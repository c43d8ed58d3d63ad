/*
 * Finds resources by type and extensionless path, decodes them with the loaders registered for the
 * type, and keeps the results. A load looks in the cache, then tries the type's extensions one
 * after another under the root, then its fallbacks, and caches what it gets. The root, the
 * registrations, the cache and the pointer-to-path table sit in one process-wide state that takes
 * no locks. Loaders and the root have to be set before a load can read files.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/assets/AssetPath.h"
#include "engine/core/Debug.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

// Both lists keep the order of registration, which is the order a load tries them in.
struct Kind {
    std::string name;
    std::vector<std::pair<std::string, std::function<std::shared_ptr<void>(const ResourceData&)>>> loaders;
    std::vector<std::pair<std::string, std::function<std::shared_ptr<void>(const std::string&)>>> fallbacks;
};

struct ResourceState {
    std::map<std::type_index, Kind> kinds;  // kept across engine resets, like type registrations
    std::string root;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    // Keyed by the address of an object that cache keeps alive, so the two are cleared together:
    // once an object is freed, a new one could get its address and its old path.
    std::map<const void*, std::string> paths;
};

ResourceState& R() {
    static ResourceState r;
    return r;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    // An empty file sets the fail bit on s, not on in, so it comes back as an empty text and not
    // as unreadable.
    if (in.bad()) return std::nullopt;
    return s.str();
}

std::string LastPathPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Resources::AddLoader(std::type_index type, const std::string& kind, const std::string& extension,
                          ErasedLoader load) {
    Kind& k = R().kinds[type];
    if (!k.name.empty() && k.name != kind)
        Debug::LogError("Resource type registered as kind '" + k.name + "' and again as '" + kind + "'.");
    k.name = kind;
    // A replaced loader keeps its place in the order; resources already cached from the old one
    // stay.
    for (auto& [ext, fn] : k.loaders) {
        if (ext == extension) {
            fn = std::move(load);
            return;
        }
    }
    k.loaders.emplace_back(extension, std::move(load));
}

void Resources::AddFallback(std::type_index type, const std::string& key, ErasedFallback make) {
    Kind& k = R().kinds[type];
    for (auto& [existing, fn] : k.fallbacks) {
        if (existing == key) {
            fn = std::move(make);
            return;
        }
    }
    k.fallbacks.emplace_back(key, std::move(make));
}

void Resources::SetRoot(const std::string& assetsDir) {
    // Cached resources are keyed by relative path, so under a new root they would answer for files
    // of the old folder.
    if (R().root != assetsDir) ClearCache();
    R().root = assetsDir;
}

const std::string& Resources::root() { return R().root; }

void Resources::ClearCache() {
    R().cache.clear();
    R().paths.clear();
}

std::optional<std::string> Resources::ReadAssetFile(const std::string& relative) {
    if (R().root.empty()) return std::nullopt;
    auto file = FindInside(R().root, relative);
    std::error_code ec;
    if (!file || !fs::is_regular_file(*file, ec)) return std::nullopt;
    return ReadWholeFile(file->string());
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, const std::string& path) {
    auto& r = R();
    const auto key = std::make_pair(type, path);
    if (auto it = r.cache.find(key); it != r.cache.end()) return it->second;
    auto kind = r.kinds.find(type);
    if (kind == r.kinds.end()) return nullptr;
    std::shared_ptr<void> loaded;
    if (!r.root.empty() && IsSafeRelativePath(path)) {
        for (const auto& [ext, load] : kind->second.loaders) {
            auto bytes = ReadAssetFile(path + ext);
            if (!bytes) continue;
            loaded = load(ResourceData{path, path + ext, ext, std::move(*bytes)});
            if (loaded) break;
        }
    }
    // Reached too when a file was there but its loader gave null, or when the path was refused. A
    // null result isn't cached, so the next call tries again.
    if (!loaded) loaded = MakeFallback(type, path);
    if (loaded) {
        r.cache.emplace(key, loaded);
        r.paths.emplace(loaded.get(), path);
    }
    return loaded;
}

std::shared_ptr<void> Resources::Decode(std::type_index type, const ResourceData& data) {
    auto kind = R().kinds.find(type);
    if (kind == R().kinds.end()) return nullptr;
    for (const auto& [ext, load] : kind->second.loaders)
        if (ext == data.extension) return load(data);
    return nullptr;
}

std::shared_ptr<void> Resources::MakeFallback(std::type_index type, const std::string& path) {
    auto kind = R().kinds.find(type);
    if (kind == R().kinds.end()) return nullptr;
    for (const auto& [key, make] : kind->second.fallbacks)
        if (auto made = make(path)) return made;
    return nullptr;
}

std::vector<std::string> Resources::PathsUnder(std::type_index type, const std::string& folder) {
    // The set sorts the paths and merges files that differ only in extension, such as a.txt and
    // a.json when the type has loaders for both.
    std::set<std::string> found;
    auto& r = R();
    if (r.root.empty()) return {};
    std::optional<fs::path> dir = folder.empty() ? std::optional<fs::path>(r.root) : FindInside(r.root, folder);
    std::error_code ec;
    if (!dir || !fs::is_directory(*dir, ec)) return {};
    for (fs::recursive_directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string rel = it->path().lexically_relative(r.root).generic_string();
        const std::string ext = MatchExtension(type, rel);
        // The walk doesn't enter linked folders, but a linked file counts as a regular one, so
        // each file is checked again for where it leads.
        if (ext.empty() || !FindInside(r.root, rel)) continue;
        found.insert(rel.substr(0, rel.size() - ext.size()));
    }
    return {found.begin(), found.end()};
}

std::string Resources::KindOf(std::type_index type) {
    auto kind = R().kinds.find(type);
    return kind == R().kinds.end() ? std::string() : kind->second.name;
}

std::string Resources::MatchExtension(std::type_index type, const std::string& fileName) {
    auto kind = R().kinds.find(type);
    if (kind == R().kinds.end()) return {};
    std::string best;
    // With .json and .prefab.json both registered, canvas.prefab.json gives .prefab.json. A name
    // that is nothing but the extension doesn't match.
    for (const auto& [ext, load] : kind->second.loaders)
        if (ext.size() > best.size() && fileName.size() > ext.size() && fileName.ends_with(ext)) best = ext;
    return best;
}

std::optional<std::string> Resources::PathOf(const void* resource) {
    auto it = R().paths.find(resource);
    if (it == R().paths.end()) return std::nullopt;
    return it->second;
}

}  // namespace Engine
