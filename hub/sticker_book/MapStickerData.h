#pragma once

#include <cstdint>

#include "engine/math/Vector3.h"

namespace Tovix::Module::StickerBook::Scripts {

// One sticker placed on one map as the store gives it back: where it lies (world position, the
// store's anchor added back), how large, in which drawing order and whether it is mirrored.
struct MapStickerData {
    int32_t id = 0;
    Engine::Vector3 position;
    Engine::Vector3 scale;
    int32_t layerOrder = 0;
    bool xFlip = false;
};

}  // namespace Tovix::Module::StickerBook::Scripts
