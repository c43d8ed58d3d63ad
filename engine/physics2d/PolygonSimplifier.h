#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace Engine {

// Reduces the outline of the polygon collider on its object with the Douglas-Peucker method, so
// outlines traced from pictures stay cheap to test. A tolerance of 0 or less keeps the outline.
class PolygonSimplifier final : public Behaviour {
public:
    float tolerance = 0.0f;

    // Takes the collider's current paths as the outline and simplifies each of them.
    void Refresh();
    void Start() override { Refresh(); }
};

}  // namespace Engine
