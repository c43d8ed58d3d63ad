#pragma once

#include <string>

namespace Tovix::Module::StickerBook::Scripts {

struct StickerBookEnum {
    // What a carousel slot shows of its sticker on the map of the scene.
    enum class StickerState {
        None = -1,
        Basic = 0,  // owned, not on this map: it can be pulled out
        Used = 1,   // on this map, or being dragged out
        Empty = 2,  // not owned yet
        End = 3,
    };

    static std::string ToString(StickerState state);
};

}  // namespace Tovix::Module::StickerBook::Scripts
