/*
 * Reads named bundles of assets from a folder, an archive file or bytes in memory, and packs a
 * folder into an archive. Both kinds of bundle go through ReadIndex and end as entries keyed by
 * name and kind. A folder entry holds a disk path that is read on request, while an archive entry
 * holds a position in the bytes kept by the bundle. LoadErased then finds the entry, decodes its
 * bytes for the wanted type and caches the result. Loading logs its reason and returns null on
 * failure, while WriteArchive hands its reason back to the caller.
 */
#include "engine/assets/AssetBundle.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/assets/AssetPath.h"
#include "engine/assets/JsonFile.h"
#include "engine/core/Debug.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// An archive is this line, the index length in decimal and a newline, the index as JSON, then the
// assets' bytes end to end. The line is 18 bytes long, so with a 120-byte index the text "120\n"
// follows, the index starts at 22 and the assets at 142.
constexpr const char* ARCHIVE_MAGIC = "HOSPITAL-BUNDLE 1\n";

// Reads the index's asset list; `archive` entries carry offset and size instead of a folder file.
bool ReadIndex(const json& index, bool archive, std::string& name,
               std::vector<std::tuple<std::string, std::string, std::string, size_t, size_t>>& out,
               std::string& error) {
    // Presence is tested before each lookup because reading a missing key of a const json object
    // is undefined. Other keys in the index are ignored.
    if (!index.is_object() || !index.contains("name") || !index["name"].is_string() || !index.contains("assets") ||
        !index["assets"].is_array()) {
        error = "the index needs a \"name\" text and an \"assets\" list";
        return false;
    }
    name = index["name"].get<std::string>();
    for (size_t i = 0; i < index["assets"].size(); ++i) {
        const json& a = index["assets"][i];
        const std::string where = "assets[" + std::to_string(i) + "]";
        // Gives null both for a missing key and for a value that isn't text, so one test covers
        // the two.
        auto text = [&](const char* key) -> const json* {
            auto it = a.find(key);
            return it != a.end() && it->is_string() ? &*it : nullptr;
        };
        if (!a.is_object() || !text("name") || !text("kind") || !text("file")) {
            error = where + ": needs \"name\", \"kind\" and \"file\" texts";
            return false;
        }
        size_t offset = 0, size = 0;
        if (archive) {
            // The unsigned test refuses negative numbers and fractions, which would otherwise be
            // converted to a wrong position.
            if (!a.contains("offset") || !a["offset"].is_number_unsigned() || !a.contains("size") ||
                !a["size"].is_number_unsigned()) {
                error = where + ": needs \"offset\" and \"size\"";
                return false;
            }
            offset = a["offset"].get<size_t>();
            size = a["size"].get<size_t>();
        }
        out.emplace_back(a["name"].get<std::string>(), a["kind"].get<std::string>(), a["file"].get<std::string>(),
                         offset, size);
    }
    return true;
}

// An extension matched for the type wins; otherwise the text from the last dot is used, if that
// dot is in the file name itself. "a/b.txt" gives ".txt", but "texts.v1/readme" gives nothing, as
// its dot at 5 comes before the slash at 8.
std::string ExtensionOf(std::type_index type, const std::string& file) {
    std::string ext = Resources::MatchExtension(type, file);
    if (!ext.empty()) return ext;
    const size_t slash = file.rfind('/');
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return file.substr(dot);
}

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::Load(const std::string& path) {
    // With an error code the check doesn't throw, so a path that doesn't exist goes on to
    // LoadFromFile, which logs it.
    std::error_code ec;
    if (fs::is_directory(path, ec)) return LoadFromFolder(path);
    return LoadFromFile(path);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFolder(const std::string& folder) {
    auto fail = [&](const std::string& why) {
        Debug::LogError("Asset bundle '" + folder + "' couldn't be loaded: " + why + ".");
        return nullptr;
    };
    auto text = ReadWholeFile((fs::path(folder) / "index.json").string());
    if (!text) return fail("no index.json");
    std::string error;
    auto index = ParseJsonFile(*text, error);
    if (!index) return fail("index.json is not valid JSON (" + error + ")");
    auto bundle = std::make_shared<AssetBundle>();
    std::vector<std::tuple<std::string, std::string, std::string, size_t, size_t>> assets;
    if (!ReadIndex(*index, false, bundle->_name, assets, error)) return fail(error);
    for (auto& [name, kind, file, offset, size] : assets) {
        auto found = FindInside(folder, file);
        std::error_code ec;
        // Checked while loading, so a missing file refuses the whole bundle at once, though the
        // bytes are read later.
        if (!found || !fs::is_regular_file(*found, ec)) return fail("'" + file + "' is missing or outside the bundle");
        // Emplace leaves an existing key alone and reports false, which is how a repeated name and
        // kind is noticed. The same name under another kind is a different key.
        if (!bundle->_entries.emplace(std::make_pair(name, kind), Entry{file, found->string(), 0, 0}).second)
            return fail("'" + name + "' is listed twice as " + kind);
    }
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& file) {
    auto bytes = ReadWholeFile(file);
    if (!bytes) {
        Debug::LogError("Asset bundle '" + file + "' couldn't be loaded: no such file.");
        return nullptr;
    }
    return LoadFromMemory(std::move(*bytes), file);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string bytes, const std::string& source) {
    auto fail = [&](const std::string& why) {
        Debug::LogError("Asset bundle '" + source + "' couldn't be loaded: " + why + ".");
        return nullptr;
    };
    const std::string magic = ARCHIVE_MAGIC;
    // Compare stops at the end of shorter input, so bytes too few to hold the header simply don't
    // match.
    if (bytes.compare(0, magic.size(), magic) != 0) return fail("not a bundle archive");
    const size_t lengthEnd = bytes.find('\n', magic.size());
    if (lengthEnd == std::string::npos) return fail("truncated header");
    size_t indexLength = 0;
    // The conversion throws when there are no digits or the number is too large, and both end as a
    // bad header.
    try {
        indexLength = std::stoul(bytes.substr(magic.size(), lengthEnd - magic.size()));
    } catch (...) {
        return fail("bad header");
    }
    const size_t indexStart = lengthEnd + 1;
    // Compared with what remains, not added to the start, so that a huge length can't wrap round
    // and pass.
    if (indexLength > bytes.size() - indexStart) return fail("truncated index");
    std::string error;
    auto index = ParseJsonFile(bytes.substr(indexStart, indexLength), error);
    if (!index) return fail("the index is not valid JSON (" + error + ")");
    auto bundle = std::make_shared<AssetBundle>();
    std::vector<std::tuple<std::string, std::string, std::string, size_t, size_t>> assets;
    if (!ReadIndex(*index, true, bundle->_name, assets, error)) return fail(error);
    const size_t blob = indexStart + indexLength;
    const size_t blobSize = bytes.size() - blob;
    for (auto& [name, kind, path, offset, size] : assets) {
        // The first test keeps the subtraction from going below zero. With 100 bytes of assets,
        // offset 90 and size 20 are refused because just 10 remain. An empty asset at offset 100
        // passes.
        if (offset > blobSize || size > blobSize - offset) return fail("'" + name + "' lies past the end of the file");
        // Offsets in the index count from the first asset; here they become positions in the whole
        // archive. The empty folder path is what tells ReadBytes to use them.
        if (!bundle->_entries.emplace(std::make_pair(name, kind), Entry{path, {}, blob + offset, size}).second)
            return fail("'" + name + "' is listed twice as " + kind);
    }
    // Moved last, since the checks above still need the bytes and their size. The index and header
    // stay in, as the entries' positions count from the start.
    bundle->_archive = std::move(bytes);
    return bundle;
}

bool AssetBundle::WriteArchive(const std::string& folder, const std::string& file, std::string& error) {
    auto text = ReadWholeFile((fs::path(folder) / "index.json").string());
    if (!text) {
        error = "no index.json in '" + folder + "'";
        return false;
    }
    auto index = ParseJsonFile(*text, error);
    std::string name;
    std::vector<std::tuple<std::string, std::string, std::string, size_t, size_t>> assets;
    if (!index || !ReadIndex(*index, false, name, assets, error)) return false;
    // The index is built anew from the name and assets, so other keys of the folder's index don't
    // reach the archive.
    json out = {{"name", name}, {"assets", json::array()}};
    std::string blob;
    for (auto& [assetName, kind, path, offset, size] : assets) {
        auto found = FindInside(folder, path);
        auto bytes = found ? ReadWholeFile(found->string()) : std::nullopt;
        if (!bytes) {
            error = "'" + path + "' is missing or outside the bundle";
            return false;
        }
        // The offset is the blob's size before this asset is appended: the first gets 0, and after
        // a 10-byte asset the next gets 10.
        out["assets"].push_back(
            {{"name", assetName}, {"kind", kind}, {"file", path}, {"offset", blob.size()}, {"size", bytes->size()}});
        blob += *bytes;
    }
    const std::string indexText = out.dump();
    // Binary mode keeps newlines from being translated, which would shift the bytes away from
    // their offsets.
    std::ofstream o(file, std::ios::binary | std::ios::trunc);
    o << ARCHIVE_MAGIC << indexText.size() << '\n' << indexText << blob;
    // Closed before the check so that a failure to flush the last bytes is reported too.
    o.close();
    if (!o) {
        error = "couldn't write '" + file + "'";
        return false;
    }
    return true;
}

bool AssetBundle::Contains(const std::string& assetName, const std::string& kind) const {
    return _entries.count({assetName, kind}) > 0;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    for (const auto& [key, entry] : _entries)
        if (out.empty() || out.back() != key.first) out.push_back(key.first);
    return out;
}

std::optional<std::string> AssetBundle::ReadBytes(const std::string& assetName, const std::string& kind) const {
    auto it = _entries.find({assetName, kind});
    if (it == _entries.end()) return std::nullopt;
    // Folder files are read again at each call, so a file deleted since loading gives no bytes.
    if (!it->second.folderPath.empty()) return ReadWholeFile(it->second.folderPath);
    return _archive.substr(it->second.offset, it->second.size);
}

std::shared_ptr<void> AssetBundle::LoadErased(std::type_index type, const std::string& assetName) {
    const auto key = std::make_pair(type, assetName);
    // The type is part of the key, so one name loaded as two types gives two objects. LoadAsset's
    // unchecked cast depends on this.
    if (auto it = _cache.find(key); it != _cache.end()) return it->second;
    const std::string kind = Resources::KindOf(type);
    std::shared_ptr<void> loaded;
    auto it = _entries.find({assetName, kind});
    if (!kind.empty() && it != _entries.end()) {
        if (auto bytes = ReadBytes(assetName, kind)) {
            loaded = Resources::Decode(type, ResourceData{assetName, _name + ":" + it->second.file,
                                                          ExtensionOf(type, it->second.file), std::move(*bytes)});
        }
    }
    // Reached when the entry is absent, its bytes can't be read or decoding gives nothing.
    if (!loaded) loaded = Resources::MakeFallback(type, assetName);
    // A null result isn't cached, so the next request tries again. Cached assets live at least as
    // long as the bundle.
    if (loaded) _cache.emplace(key, loaded);
    return loaded;
}

}  // namespace Engine
