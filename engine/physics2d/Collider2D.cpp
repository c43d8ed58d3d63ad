/*
 * Holds what 2-D colliders share. Each one is listed with Physics2D from construction to
 * destruction, whether or not it is switched on, so presence is tested anew in each query before
 * the world matrix goes to the shape's own test.
 */
#include "engine/physics2d/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace Engine {

namespace {
constexpr float EDGE_SLACK = 1e-6f;
}  // namespace

Collider2D::Collider2D() { Physics2D::Register(this); }

Collider2D::~Collider2D() { Physics2D::Unregister(this); }

Bounds Collider2D::EmptyBounds() {
    Bounds b;
    const float inf = std::numeric_limits<float>::infinity();
    b.extents = Vector3(-inf, -inf, -inf);
    return b;
}

Bounds Collider2D::bounds() const {
    if (!isPresent()) return EmptyBounds();
    Bounds b = ShapeBounds(transform()->localToWorldMatrix());
    if (b.extents.x < 0) return b;
    // A hair of slack, so a point exactly on an edge stays inside after the rounding of turns.
    const float reach = std::max({1.0f, std::fabs(b.center.x) + b.extents.x, std::fabs(b.center.y) + b.extents.y});
    // The slack grows with the distance from the origin, as float rounding does: centre 100 with
    // extent 5 gives a reach of 105 and a slack of about 0.0001.
    b.extents.x += EDGE_SLACK * reach;
    b.extents.y += EDGE_SLACK * reach;
    return b;
}

bool Collider2D::OverlapPoint(const Vector2& point) const {
    if (!isPresent()) return false;
    return ShapeContains(transform()->localToWorldMatrix(), point);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody2D>(true) : nullptr;
}

bool WorldToLocal2D(const Matrix4x4& m, const Vector2& world, Vector2& local) {
    const float a = m(0, 0), b = m(0, 1), c = m(1, 0), d = m(1, 1);
    const float det = a * d - b * c;
    // Leaves `local` untouched, so callers must check the result first.
    if (std::fabs(det) < 1e-12f) return false;
    const float x = world.x - m(0, 3), y = world.y - m(1, 3);
    // With scale (2, 4) and no rotation det is 8, and a world offset x of 6 gives 4 * 6 / 8 = 3.
    local = Vector2((d * x - b * y) / det, (a * y - c * x) / det);
    return true;
}

}  // namespace Engine
