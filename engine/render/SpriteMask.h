#pragma once

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Engine {

// Limits the renderers that interact with masks to (or keeps them out of) the area where its
// sprite's alpha is above the cut-off. It draws nothing itself. Without a custom range it shapes
// renderers of every sorting order; with one, those above backSortingOrder up to frontSortingOrder.
class SpriteMask final : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    float alphaCutoff = 0.2f;
    bool isCustomRangeActive = false;
    int frontSortingOrder = 0;
    int backSortingOrder = 0;

    Bounds bounds() const override;
    void Emit(DrawListWriter& out) const override;
    bool IsMask() const override { return true; }
};

}  // namespace Engine
