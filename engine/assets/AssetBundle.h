#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/Resources.h"

namespace Engine {

// A named set of assets with a typed index: name and kind ("text", "texture", "audio") to a file.
// The same name may exist for several kinds. Read from a folder with an index.json:
//   {"name": "english", "assets": [{"name": "parents_gate", "kind": "text", "file": "texts/parents_gate.txt"}]}
// or from one archive file (WriteArchive makes one from such a folder). The language bundles are these.
class AssetBundle {
public:
    // A folder (with index.json) or an archive file; null after logging what is wrong.
    static std::shared_ptr<AssetBundle> Load(const std::string& path);
    static std::shared_ptr<AssetBundle> LoadFromFolder(const std::string& folder);
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& file);
    // An archive's bytes, from wherever they came; `source` names them in the log.
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::string bytes, const std::string& source);
    // Packs a bundle folder into one archive file.
    static bool WriteArchive(const std::string& folder, const std::string& file, std::string& error);

    const std::string& name() const { return _name; }
    bool Contains(const std::string& assetName, const std::string& kind) const;
    std::vector<std::string> GetAllAssetNames() const;

    // The asset of that name and T's kind, decoded by T's loader for the file's extension; null when
    // absent (or, for kinds with a fallback such as listed clips, whatever the fallback makes).
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& assetName) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), assetName));
    }
    std::optional<std::string> ReadBytes(const std::string& assetName, const std::string& kind) const;
    std::shared_ptr<void> LoadErased(std::type_index type, const std::string& assetName);

private:
    struct Entry {
        std::string file;             // name inside the bundle, for its extension and messages
        std::string folderPath;       // folder bundles: the file on disk
        size_t offset = 0, size = 0;  // archives: where the bytes are
    };
    std::string _name;
    std::string _archive;                                           // archive bundles keep their bytes in memory
    std::map<std::pair<std::string, std::string>, Entry> _entries;  // (name, kind)
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> _cache;
};

}  // namespace Engine
