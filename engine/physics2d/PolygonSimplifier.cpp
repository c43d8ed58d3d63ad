/*
 * Rewrites the sibling polygon collider's paths in place, so a second Refresh starts from the
 * already simplified outline, not the original one.
 */
#include "engine/physics2d/PolygonSimplifier.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Polygon2D.h"
#include "engine/physics2d/PolygonCollider2D.h"

namespace Engine {

void PolygonSimplifier::Refresh() {
    auto* collider = GetComponent<PolygonCollider2D>();
    if (!collider || tolerance <= 0.0f) return;
    for (auto& path : collider->paths) path = Polygon2D::Simplify(path, tolerance);
}

}  // namespace Engine
