#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Engine {

enum class ESpriteDrawMode { Simple, Sliced };

// Draws a sprite at its object's transform, tinted, optionally mirrored around its pivot.
class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white;
    bool flipX = false;
    bool flipY = false;
    ESpriteDrawMode drawMode = ESpriteDrawMode::Simple;
    // The drawn size in world units at scale 1 when sliced; the sprite's own size otherwise.
    Vector2 size{1.0f, 1.0f};

    // The size the sprite is drawn at before the transform: `size` when sliced, else the sprite's.
    Vector2 drawnSize() const;
    Bounds bounds() const override;
    void Emit(DrawListWriter& out) const override;

private:
    // Local rectangle around the pivot, flips applied.
    void LocalRect(Vector2& lo, Vector2& hi) const;
};

}  // namespace Engine
