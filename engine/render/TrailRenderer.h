#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace Engine {

// A band left behind a moving object: while emitting, a point is laid each time the object has
// moved `minVertexDistance` from the last one; points fade out of the trail after `time`
// seconds of game time. A time of 0 or less shows nothing and drops the points at once.
class TrailRenderer final : public Renderer {
public:
    TrailRenderer();
    ~TrailRenderer() override;

    float time = 5.0f;
    float startWidth = 1.0f;  // at the object
    float endWidth = 1.0f;    // at the oldest point
    float widthMultiplier = 1.0f;
    Color startColor = Color::white;
    Color endColor = Color::white;
    float minVertexDistance = 0.1f;
    bool emitting = true;

    // Drops every point.
    void Clear();
    int positionCount() const { return static_cast<int>(_points.size()); }
    Vector3 GetPosition(int index) const;

    Bounds bounds() const override;
    void Emit(DrawListWriter& out) const override;

    // Engine side: ages the points and lays new ones (the late phase, after the late steps).
    static void SimulateAll();

private:
    struct Point {
        Vector3 position;
        double born;
    };
    void Simulate(double now);

    std::vector<Point> _points;
    Vector3 _lastLaid;
    bool _hasLaid = false;
    mutable std::vector<Vector3> _scratchPositions;
    mutable std::vector<float> _scratchFractions;
};

}  // namespace Engine
