#include "engine/physics2d/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Points on an edge are inside; this absorbs the rounding of the inverse transform.
constexpr float EDGE_TOLERANCE = 1e-5f;
}  // namespace

Bounds BoxCollider2D::ShapeBounds(const Matrix4x4& m) const {
    const Vector2 h = size * 0.5f;
    const float z = m(2, 3);
    Bounds b(m.MultiplyPoint3x4(Vector3(offset.x - h.x, offset.y - h.y, 0)), Vector3::zero);
    b.Encapsulate(m.MultiplyPoint3x4(Vector3(offset.x + h.x, offset.y - h.y, 0)));
    b.Encapsulate(m.MultiplyPoint3x4(Vector3(offset.x + h.x, offset.y + h.y, 0)));
    b.Encapsulate(m.MultiplyPoint3x4(Vector3(offset.x - h.x, offset.y + h.y, 0)));
    // Flat in depth, at the object's depth.
    b.center.z = z;
    b.extents.z = 0;
    return b;
}

bool BoxCollider2D::ShapeContains(const Matrix4x4& m, const Vector2& point) const {
    Vector2 local;
    if (!WorldToLocal2D(m, point, local)) return false;
    const Vector2 d = local - offset;
    const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    return std::fabs(d.x) <= hx + EDGE_TOLERANCE * std::max(1.0f, hx) &&
           std::fabs(d.y) <= hy + EDGE_TOLERANCE * std::max(1.0f, hy);
}

}  // namespace Engine
