#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Engine {
class BezierPath;
class LineRenderer;
class TypeRegistry;
}  // namespace Engine

// A line laid along a Bézier path, all at once or growing from the path's start.
class DrawBezier : public Engine::Behaviour {
public:
    static constexpr int GROW_RESOLUTION = 500;
    static constexpr double GROW_TIME = 0.5;

    Engine::Ref<Engine::BezierPath> bezier;
    int pathCount = 30;
    Engine::Ref<Engine::LineRenderer> renderer;
    std::vector<Engine::Vector3> values;

    // Takes the object's line and gives it `pathCount` points at the origin.
    void Init();
    // The whole path, start to end.
    void SetLine(int resolution);
    // Grows over half a second; fully grown it stops one point short of the path's end, at
    // (pathCount - 1) / pathCount of its length.
    void DrawLine();

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void Show();
};
