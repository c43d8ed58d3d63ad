/*
 * Converts between screen points and points on a rectangle's plane. The containment test builds on
 * the local-point conversion, which builds on the world-point one, so a failure in the lowest step
 * comes back as false through all three. The out parameters are zeroed before anything can fail,
 * so a caller that ignores the result reads zero and not stale data.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& world) {
    if (!camera) return Vector2(world.x, world.y);
    const Vector3 s = camera->WorldToScreenPoint(world);
    return Vector2(s.x, s.y);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screen,
                                                              const Camera* camera, Vector3& world) {
    world = Vector3::zero;
    if (!rect) return false;
    // A ray through the screen point (straight into the screen: overlays and our orthographic
    // cameras alike) meets the rectangle's plane.
    Vector3 origin(screen.x, screen.y, 0);
    Vector3 direction(0, 0, 1);
    if (camera) {
        origin = camera->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0));
        direction = camera->transform()->forward();
    }
    // The plane passes through the rectangle's position with its local z axis as normal, so a
    // rotated rectangle is hit where it really lies.
    const Vector3 normal = rect->TransformDirection(Vector3(0, 0, 1));
    const Vector3 onPlane = rect->position();
    const float denom = Vector3::Dot(direction, normal);
    // A ray nearly parallel to the plane would divide by almost zero and give a huge, meaningless
    // distance.
    if (std::fabs(denom) < 1e-6f) return false;
    // The distance may be negative: a plane behind the origin is hit as well.
    const float t = Vector3::Dot(onPlane - origin, normal) / denom;
    world = origin + direction * t;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screen,
                                                              const Camera* camera, Vector2& local) {
    local = Vector2::zero;
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) return false;
    const Vector3 p = rect->InverseTransformPoint(world);
    local = Vector2(p.x, p.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screen,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
    const Rect r = rect->rect();
    // All four edges count as inside, so a point on the border shared by two touching rectangles
    // is in both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace Engine
