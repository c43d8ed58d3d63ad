#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

// One resource's bytes as a loader sees them, from the assets folder or from a bundle.
struct ResourceData {
    std::string path;       // "PopupResources/Sound/DefaultButton", or a bundle asset's name
    std::string file;       // where the bytes came from, for messages ("PopupResources/Sound/DefaultButton.wav")
    std::string extension;  // the loader's extension that matched (".wav", ".prefab.json")
    std::string bytes;

    // Whether the bytes came from a file of the assets folder, not from a bundle (only those have
    // files beside them).
    bool fromAssetsFolder() const { return file == path + extension; }
};

// Resources by path without extension under the assets folder. Every module plugs in a loader per
// kind (its C++ type) and file extension; a path that no loader can read gives null, and the caller
// does what its game logic says. Loaded resources are cached by kind and path.
class Resources {
public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const ResourceData&)>;
    // Makes a resource that has no file (a clip listed in the clip manifest, a placeholder look).
    template <class T>
    using Fallback = std::function<std::shared_ptr<T>(const std::string& path)>;

    // `kind` names the type in bundle indexes ("text", "texture", "audio"); one kind per type.
    // Registering the same type and extension again replaces the loader.
    template <class T>
    static void RegisterLoader(const std::string& kind, const std::string& extension, Loader<T> load) {
        AddLoader(typeid(T), kind, extension,
                  [load](const ResourceData& d) -> std::shared_ptr<void> { return load(d); });
    }
    // Tried, in registration order, when no file of the kind exists; `key` makes re-registering harmless.
    template <class T>
    static void RegisterFallback(const std::string& key, Fallback<T> make) {
        AddFallback(typeid(T), key, [make](const std::string& p) -> std::shared_ptr<void> { return make(p); });
    }

    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
    }
    // Every resource of the kind under `folder` (its subfolders too), by path.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
        std::vector<std::shared_ptr<T>> out;
        for (const std::string& p : PathsUnder(typeid(T), folder))
            if (auto r = Load<T>(p)) out.push_back(std::move(r));
        return out;
    }
    // The path a cached resource was loaded from (scene dumps write resource references with it).
    static std::optional<std::string> PathOf(const void* resource);
    template <class T>
    static std::string KindOf() {
        return KindOf(typeid(T));
    }

    // Engine side.
    static void SetRoot(const std::string& assetsDir);
    static const std::string& root();
    static void ClearCache();
    static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path);
    // Decodes bytes that came from elsewhere (a bundle) with the kind's loader for `extension`.
    static std::shared_ptr<void> Decode(std::type_index type, const ResourceData& data);
    static std::shared_ptr<void> MakeFallback(std::type_index type, const std::string& path);
    static std::vector<std::string> PathsUnder(std::type_index type, const std::string& folder);
    static std::string KindOf(std::type_index type);
    // The registered extension that ends `fileName` (the longest), or empty.
    static std::string MatchExtension(std::type_index type, const std::string& fileName);
    // Reads a file under the root; nullopt when it is missing or outside the assets folder.
    static std::optional<std::string> ReadAssetFile(const std::string& relative);

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const ResourceData&)>;
    using ErasedFallback = std::function<std::shared_ptr<void>(const std::string&)>;
    static void AddLoader(std::type_index type, const std::string& kind, const std::string& extension,
                          ErasedLoader load);
    static void AddFallback(std::type_index type, const std::string& key, ErasedFallback make);
};

// Reads a whole file; nullopt when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// The last part of a resource path: what the game calls the resource by.
std::string LastPathPart(const std::string& path);

}  // namespace Engine
