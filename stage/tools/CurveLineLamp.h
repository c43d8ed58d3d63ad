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

// A lamp's cord between `points[0]` and `points[2]`, sagging 1.5 units below its lower end at a
// point 70 % of the way across, redrawn every frame.
class CurveLineLamp : public Engine::Behaviour {
public:
    static constexpr float SAG_AT = 0.7f;
    static constexpr float SAG = 1.5f;

    // [0] and [2] are the ends; [1] is not used.
    std::vector<Engine::Ref<Engine::Transform>> points;
    int pathCount = 30;
    Engine::Ref<Engine::LineRenderer> renderer;
    std::vector<Engine::Vector3> values;
    // The control point, worked out each frame (its z stays as the scene sets it).
    Engine::Vector3 center;

    void Start() override;
    void LateUpdate() override;

    static void RegisterType(Engine::TypeRegistry& registry);
};
