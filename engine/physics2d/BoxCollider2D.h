#pragma once

#include "engine/physics2d/Collider2D.h"

namespace Engine {

// A rectangle of `size` centred on `offset` in the object's local plane.
class BoxCollider2D final : public Collider2D {
public:
    Vector2 size{1.0f, 1.0f};

protected:
    Bounds ShapeBounds(const Matrix4x4& m) const override;
    bool ShapeContains(const Matrix4x4& m, const Vector2& point) const override;
};

}  // namespace Engine
