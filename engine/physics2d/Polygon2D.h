#pragma once

#include <vector>

#include "engine/math/Vector2.h"

namespace Engine {

// Plane geometry on outlines (lists of points, closed from the last point back to the first).
struct Polygon2D {
    // Douglas-Peucker: keeps the first and last points and every point that lies farther than
    // `tolerance` from the simplified outline. A tolerance of 0 or less keeps the outline as it is.
    static std::vector<Vector2> Simplify(const std::vector<Vector2>& points, float tolerance);
    // Even-odd rule over every path: inside one, inside a hole in it, inside an island in the
    // hole... A point on an edge (within `edgeTolerance`) is inside.
    static bool Contains(const std::vector<std::vector<Vector2>>& paths, const Vector2& point,
                         float edgeTolerance = 1e-5f);
    static bool Contains(const std::vector<Vector2>& path, const Vector2& point, float edgeTolerance = 1e-5f);
    // Distance from a point to the segment a-b.
    static float DistanceToSegment(const Vector2& point, const Vector2& a, const Vector2& b);
};

}  // namespace Engine
