#pragma once

#include <vector>

#include "engine/math/Vector2.h"

namespace Engine {

class Collider2D;

// Scene queries over the colliders that are there (enabled, on active objects).
class Physics2D {
public:
    static constexpr Vector2 DEFAULT_GRAVITY{0.0f, -9.81f};
    static inline Vector2 gravity = DEFAULT_GRAVITY;

    // The collider at a point: of those whose shape contains it, the one nearest the camera
    // (smallest z), then the latest in hierarchy order. Null when none does.
    static Collider2D* OverlapPoint(const Vector2& point);
    // Every collider whose shape contains the point, nearest first (the order above). Returns
    // their number; `results` is overwritten.
    static int OverlapPointAll(const Vector2& point, std::vector<Collider2D*>& results);

    // Engine side: every collider that exists, in creation order.
    static const std::vector<Collider2D*>& colliders();
    static void Register(Collider2D* collider);
    static void Unregister(Collider2D* collider);
};

}  // namespace Engine
