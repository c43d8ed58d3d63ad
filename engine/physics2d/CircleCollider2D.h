#pragma once

#include "engine/physics2d/Collider2D.h"

namespace Engine {

// A circle of `radius` around `offset`. It stays round under any scale: its world radius is
// the radius times the larger of the absolute x and y world scales.
class CircleCollider2D final : public Collider2D {
public:
    float radius = 0.5f;

    Vector2 worldCenter() const;
    float worldRadius() const;

protected:
    Bounds ShapeBounds(const Matrix4x4& m) const override;
    bool ShapeContains(const Matrix4x4& m, const Vector2& point) const override;
};

}  // namespace Engine
