/*
 * Turns the text of a sticker catalogue into a list in which an entry's index is meant to be its
 * id. The registered loader passes a file's bytes to Read, which parses them and hands each object
 * in the list to an EntryReader; that fills in the members it finds and logs those of the wrong
 * kind. A fault in the outer shape gives no catalogue at all. A fault inside an entry still leaves
 * that entry in its place, so the ones after it keep their positions.
 */
#include "hub/sticker_book/StickerResourceData.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/render/Sprite.h"

namespace Tovix::Module::StickerBook::Scripts {

namespace {

using nlohmann::json;

// Reads one entry's members; every fault is logged with the file and the entry's position.
class EntryReader {
public:
    // Keeps a reference to the entry, not a copy, so the parsed document has to outlive the
    // reader.
    EntryReader(const json& entry, std::string where) : _entry(entry), _where(std::move(where)) {}

    void Int(const char* key, int32_t& out) {
        // A missing key is no fault: the member keeps the value it had before the call.
        if (!_entry.contains(key)) return;
        if (_entry[key].is_number_integer()) {
            out = _entry[key].get<int32_t>();
        } else {
            Fault(key, "expected a whole number");
        }
    }
    void Float(const char* key, float& out) {
        if (!_entry.contains(key)) return;
        if (_entry[key].is_number()) {
            out = _entry[key].get<float>();
        } else {
            Fault(key, "expected a number");
        }
    }
    void Text(const char* key, std::string& out) {
        if (!_entry.contains(key)) return;
        if (_entry[key].is_string()) {
            out = _entry[key].get<std::string>();
        } else {
            Fault(key, "expected a text");
        }
    }
    void Picture(const char* key, std::shared_ptr<Engine::Sprite>& out) {
        // An explicit null counts as absent here, whereas inside a list of pictures it is logged
        // as a fault.
        if (!_entry.contains(key) || _entry[key].is_null()) return;
        out = Load(key, _entry[key]);
    }
    void Pictures(const char* key, std::vector<std::shared_ptr<Engine::Sprite>>& out) {
        if (!_entry.contains(key)) return;
        if (!_entry[key].is_array()) {
            Fault(key, "expected a list of pictures");
            return;
        }
        // A picture that fails to load is added as null rather than skipped, so the others keep
        // their index in the list.
        for (const json& path : _entry[key]) out.push_back(Load(key, path));
    }

private:
    std::shared_ptr<Engine::Sprite> Load(const char* key, const json& path) {
        if (!path.is_string()) {
            Fault(key, "expected a picture's resource path");
            return nullptr;
        }
        auto sprite = Engine::Resources::Load<Engine::Sprite>(path.get<std::string>());
        if (!sprite) Fault(key, "picture '" + path.get<std::string>() + "' not found");
        return sprite;
    }
    void Fault(const char* key, const std::string& what) {
        Engine::Debug::LogError(_where + " (" + key + "): " + what + ".");
    }

    const json& _entry;
    std::string _where;
};

}  // namespace

const StickerResourceData::Info* StickerResourceData::Find(int32_t id) const {
    // Compares ids instead of using the id as an index, since an entry with a wrong id is logged
    // but kept. If two entries share an id, the first is returned.
    for (const Info& info : datas)
        if (info.id == id) return &info;
    return nullptr;
}

std::shared_ptr<StickerResourceData> StickerResourceData::Read(const std::string& text, const std::string& file) {
    // The flags turn exceptions off and allow comments in the file. Broken text then gives a
    // discarded value, which is not an object and so fails the check below.
    const json root = json::parse(text, nullptr, false, true);
    if (!root.is_object() || !root.contains("datas") || !root["datas"].is_array()) {
        Engine::Debug::LogError(file + ": not a sticker catalogue (expected an object with a list 'datas').");
        return nullptr;
    }
    auto catalogue = std::make_shared<StickerResourceData>();
    for (const json& entry : root["datas"]) {
        const int32_t position = static_cast<int32_t>(catalogue->datas.size());
        const std::string where = file + ": datas[" + std::to_string(position) + "]";
        Info info;
        // Set before reading, so an entry without an id, or one that is not an object, still gets
        // its position as id.
        info.id = position;
        if (!entry.is_object()) {
            Engine::Debug::LogError(where + ": expected an object.");
        } else {
            EntryReader r(entry, where);
            r.Int("id", info.id);
            r.Text("name", info.name);
            r.Picture("basic", info.basic);
            r.Picture("used", info.used);
            r.Picture("empty", info.empty);
            r.Pictures("bigs", info.bigs);
            r.Picture("reward", info.reward);
            r.Float("polygonTolerance", info.polygonTolerance);
        }
        // Ids are positions: the store and the lobby count on it.
        if (info.id != position)
            Engine::Debug::LogError(where + ": id " + std::to_string(info.id) + " is not its position.");
        catalogue->datas.push_back(std::move(info));
    }
    return catalogue;
}

void StickerResourceData::RegisterLoader() {
    Engine::Resources::RegisterLoader<StickerResourceData>(
        "stickers", EXTENSION,
        [](const Engine::ResourceData& d) -> std::shared_ptr<StickerResourceData> { return Read(d.bytes, d.file); });
}

}  // namespace Tovix::Module::StickerBook::Scripts
