/*
 * Holds a polygon shape as a list of paths and answers the bounds and point questions for it.
 * Paths come from the caller or, when there are none at Awake, from the object's sprite. Both
 * shape methods apply the offset in local space, so what is drawn into the bounds matches what can
 * be hit.
 */
#include "engine/physics2d/PolygonCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Polygon2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {

void PolygonCollider2D::SetPathCount(int count) { paths.resize(static_cast<size_t>(count < 0 ? 0 : count)); }

const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
    // Static, so the reference returned for a bad index stays valid.
    static const std::vector<Vector2> none;
    if (index < 0 || index >= pathCount()) return none;
    return paths[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, const std::vector<Vector2>& points) {
    if (index < 0) return;
    // Setting path 3 on an empty collider leaves paths 0 to 2 empty; they add nothing to the
    // bounds or the hit test.
    if (index >= pathCount()) SetPathCount(index + 1);
    paths[static_cast<size_t>(index)] = points;
}

int PolygonCollider2D::GetTotalPointCount() const {
    int n = 0;
    for (const auto& p : paths) n += static_cast<int>(p.size());
    return n;
}

void PolygonCollider2D::TakeSpriteShapes(const Sprite& sprite) {
    SetPathCount(sprite.GetPhysicsShapeCount());
    for (int i = 0; i < sprite.GetPhysicsShapeCount(); ++i) paths[static_cast<size_t>(i)] = sprite.GetPhysicsShape(i);
}

void PolygonCollider2D::Awake() {
    // Paths that are already filled in win over the sprite's.
    if (!paths.empty()) return;
    if (auto* sr = GetComponent<SpriteRenderer>(); sr && sr->sprite) TakeSpriteShapes(*sr->sprite);
}

Bounds PolygonCollider2D::ShapeBounds(const Matrix4x4& m) const {
    Bounds b = EmptyBounds();
    for (const auto& path : paths)
        for (const Vector2& p : path) b.Encapsulate(m.MultiplyPoint3x4(Vector3(p.x + offset.x, p.y + offset.y, 0)));
    // With no points the extents are still negative. Returning here leaves the empty bounds
    // untouched.
    if (b.extents.x < 0) return b;
    b.center.z = m(2, 3);
    b.extents.z = 0;
    return b;
}

bool PolygonCollider2D::ShapeContains(const Matrix4x4& m, const Vector2& point) const {
    Vector2 local;
    if (!WorldToLocal2D(m, point, local)) return false;
    // Taking the offset off the point equals adding it to each path point. The edge tolerance
    // therefore applies in local units.
    return Polygon2D::Contains(paths, local - offset);
}

}  // namespace Engine
