#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"

namespace Tovix::Module::StickerBook::Scripts {

// The touch outline of a sticker's picture, traced from its alpha: the outer edge of every
// opaque blob (holes filled, specks dropped), as the pictures' physics shapes are made. Points
// are pixel corners relative to `pivot` (pixels), counter-clockwise, with straight runs merged.
struct StickerOutline {
    static constexpr uint8_t OPAQUE_ALPHA = 128;
    // A blob smaller than this share of the largest one is a speck.
    static constexpr float SPECK_SHARE = 0.02f;

    // `pixels` is `width` x `height`, bottom row first.
    static std::vector<std::vector<Engine::Vector2>> Trace(const std::vector<Engine::Color32>& pixels, int width,
                                                           int height, const Engine::Vector2& pivot);
    // The share of the opaque pixels and of the outline's inside that they have in common
    // (intersection over union), 1 when the outline is exactly the picture's.
    static float Agreement(const std::vector<std::vector<Engine::Vector2>>& outline,
                           const std::vector<Engine::Color32>& pixels, int width, int height,
                           const Engine::Vector2& pivot);
};

}  // namespace Tovix::Module::StickerBook::Scripts
