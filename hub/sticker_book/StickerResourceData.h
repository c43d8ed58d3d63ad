#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Sprite;
}

namespace Tovix::Module::StickerBook::Scripts {

// The sticker catalogue, a data asset of the game: entry i is sticker i (medal i of the lobby).
// Read from `NAME.stickers.json` under assets/ as the resource "NAME":
//   {"datas": [{"id": 0, "name": "sticker_pemo", "basic": "StickerBook/Slot/basic_00",
//               "used": "StickerBook/Slot/used_00", "empty": "StickerBook/Slot/empty_00",
//               "bigs": ["StickerBook/Big/big_00_1", ...], "polygonTolerance": 0.04}]}
// Pictures are resource paths; one that does not load is logged and left empty.
class StickerResourceData {
public:
    static constexpr const char* EXTENSION = ".stickers.json";

    struct Info {
        int32_t id = 0;
        std::string name;
        // The carousel slot's picture when owned, when placed on the map shown, when not owned.
        std::shared_ptr<Engine::Sprite> basic;
        std::shared_ptr<Engine::Sprite> used;
        std::shared_ptr<Engine::Sprite> empty;
        // The placed sticker's picture: one per map for the two doctors, one for the others.
        std::vector<std::shared_ptr<Engine::Sprite>> bigs;
        // The lobby's pop-up picture, filled by the catalogue builder; nothing reads it in play.
        std::shared_ptr<Engine::Sprite> reward;
        // How far (local units) the placed sticker's touch outline may stray from its picture's.
        float polygonTolerance = 0;
    };

    std::vector<Info> datas;

    // The entry of that id, or null.
    const Info* Find(int32_t id) const;
    int32_t Count() const { return static_cast<int32_t>(datas.size()); }

    // None after logging what is wrong with the file as a whole; a faulty entry is logged and
    // kept as far as it reads.
    static std::shared_ptr<StickerResourceData> Read(const std::string& text, const std::string& file);
    // Makes Resources::Load<StickerResourceData>(path) read catalogue files. Idempotent.
    static void RegisterLoader();
};

}  // namespace Tovix::Module::StickerBook::Scripts
