/*
 * Works on plain point lists and holds no state. DistanceToSegment is the shared measure: Simplify
 * uses it to decide which points matter, and Contains uses it to count points on an edge as inside
 * before it falls back on crossing parity.
 */
#include "engine/physics2d/Polygon2D.h"

#include <utility>

namespace Engine {

float Polygon2D::DistanceToSegment(const Vector2& point, const Vector2& a, const Vector2& b) {
    const Vector2 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    // Two equal end points would make the division below a division by zero.
    if (len2 <= 0.0f) return (point - a).magnitude();
    float t = Vector2::Dot(point - a, ab) / len2;
    // Clamping keeps the nearest point on the segment: past an end, the distance is taken to that
    // end.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return (point - (a + ab * t)).magnitude();
}

std::vector<Vector2> Polygon2D::Simplify(const std::vector<Vector2>& points, float tolerance) {
    if (tolerance <= 0.0f || points.size() < 3) return points;
    std::vector<bool> keep(points.size(), false);
    keep.front() = keep.back() = true;
    // An explicit stack of spans instead of recursion: outlines can be long.
    std::vector<std::pair<size_t, size_t>> spans{{0, points.size() - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        // Neighbouring points have nothing between them, which ends the splitting.
        if (last <= first + 1) continue;
        // Starts below zero so that a first candidate at distance 0 is still taken.
        float farthest = -1.0f;
        size_t index = first;
        for (size_t i = first + 1; i < last; ++i) {
            const float d = DistanceToSegment(points[i], points[first], points[last]);
            if (d > farthest) {
                farthest = d;
                index = i;
            }
        }
        if (farthest > tolerance) {
            keep[index] = true;
            spans.push_back({first, index});
            spans.push_back({index, last});
        }
    }
    std::vector<Vector2> out;
    for (size_t i = 0; i < points.size(); ++i)
        if (keep[i]) out.push_back(points[i]);
    return out;
}

bool Polygon2D::Contains(const std::vector<Vector2>& path, const Vector2& point, float edgeTolerance) {
    return Contains(std::vector<std::vector<Vector2>>{path}, point, edgeTolerance);
}

bool Polygon2D::Contains(const std::vector<std::vector<Vector2>>& paths, const Vector2& point, float edgeTolerance) {
    bool inside = false;
    for (const auto& path : paths) {
        const size_t n = path.size();
        // Also keeps n - 1 from wrapping round on an empty path.
        if (n < 2) continue;
        // j trails i and starts at the last point, so the closing edge is tested too.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Vector2& a = path[i];
            const Vector2& b = path[j];
            if (DistanceToSegment(point, a, b) <= edgeTolerance) return true;
            // A ray to the right crosses this edge.
            if ((a.y > point.y) != (b.y > point.y)) {
                // The two ends lie on different sides of the point's height, so b.y - a.y cannot
                // be zero. Counting an end at exactly that height as below makes a shared vertex
                // count once.
                const float x = a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (point.x < x) inside = !inside;
            }
        }
    }
    return inside;
}

}  // namespace Engine
