#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Engine {
class LineRenderer;
class Transform;
class TypeRegistry;
}  // namespace Engine

// A rope drawn every frame as a quadratic curve from `points[0]` through the pull of `points[1]`
// to `points[2]`, following them as they move.
class CurveLine : public Engine::Behaviour {
public:
    // Start, control, end.
    std::vector<Engine::Ref<Engine::Transform>> points;
    int pathCount = 30;
    Engine::Ref<Engine::LineRenderer> renderer;
    std::vector<Engine::Vector3> values;

    void Start() override;
    void LateUpdate() override;

    static void RegisterType(Engine::TypeRegistry& registry);
};

// Shared by the curve lines. Takes the object's line renderer and gives it `pathCount` points
// at the origin.
void SetUpCurveLine(Engine::Behaviour* self, Engine::Ref<Engine::LineRenderer>& renderer,
                    std::vector<Engine::Vector3>& values, int pathCount);
// Point i of n at i / (n - 1) along the quadratic curve, all handed to the line at once.
void LayCurve(Engine::LineRenderer* renderer, std::vector<Engine::Vector3>& values, const Engine::Vector3& start,
              const Engine::Vector3& control, const Engine::Vector3& end);
