#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Camera;
class RectTransform;

// Screen points (pixels, origin bottom left) and rectangles. A null camera means an overlay
// canvas, whose world units are screen pixels.
struct RectTransformUtility {
    RectTransformUtility() = delete;

    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);
    // The world point on the rectangle's plane under the screen point; false when the view runs
    // along the plane.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screen,
                                                   const Camera* camera, Vector3& world);
    // The same point in the rectangle's local space (pivot at the origin).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screen,
                                                   const Camera* camera, Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screen, const Camera* camera);
};

}  // namespace Engine
