/*
 * Places a circle in the world: its centre goes through the whole matrix, its radius through
 * worldRadius, which reads the transform and not the matrix passed in. That matrix must therefore
 * be this object's own.
 */
#include "engine/physics2d/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace Engine {

Vector2 CircleCollider2D::worldCenter() const {
    return Vector2(transform()->localToWorldMatrix().MultiplyPoint3x4(Vector3(offset.x, offset.y, 0)));
}

float CircleCollider2D::worldRadius() const {
    const Vector3 s = transform()->lossyScale();
    // Radius 0.5 under scale (-3, 2) gives 0.5 * 3 = 1.5.
    return std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
}

Bounds CircleCollider2D::ShapeBounds(const Matrix4x4& m) const {
    const Vector3 c = m.MultiplyPoint3x4(Vector3(offset.x, offset.y, 0));
    const float r = worldRadius();
    return Bounds(Vector3(c.x, c.y, m(2, 3)), Vector3(2 * r, 2 * r, 0));
}

bool CircleCollider2D::ShapeContains(const Matrix4x4& m, const Vector2& point) const {
    const Vector3 c = m.MultiplyPoint3x4(Vector3(offset.x, offset.y, 0));
    const float r = worldRadius();
    const float dx = point.x - c.x, dy = point.y - c.y;
    // Grows with the radius, as float rounding does: 0.001 at radius 100.
    const float tolerance = 1e-5f * std::max(1.0f, r);
    return dx * dx + dy * dy <= (r + tolerance) * (r + tolerance);
}

}  // namespace Engine
