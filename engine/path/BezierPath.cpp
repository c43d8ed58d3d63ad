/*
 * Answers questions about a chain of cubic segments by distance along it rather than by curve
 * parameter. Sample flattens the curve into _samples, with the running length at each one in
 * _lengths, and PointAtSampledFraction looks points up there, so it needs a Sample call first. The
 * const queries share and overwrite these buffers, so calls on one path must not overlap between
 * threads.
 */
#include "engine/path/BezierPath.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace Engine {

namespace {

// The four weights add up to 1: u = 0 gives p0, u = 1 gives p3, and u = 0.5 weighs them 1/8, 3/8,
// 3/8, 1/8.
Vector3 Cubic(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float u) {
    const float v = 1.0f - u;
    return p0 * (v * v * v) + p1 * (3.0f * v * v * u) + p2 * (3.0f * v * u * u) + p3 * (u * u * u);
}

}  // namespace

int BezierPath::segmentCount() const {
    // Seven points make (7 - 1) / 3 = 2 segments; with six the division gives 1 and the last two
    // are ignored. The size test also keeps an empty list from wrapping around at size - 1.
    return controlPoints.size() < 4 ? 0 : static_cast<int>((controlPoints.size() - 1) / 3);
}

Vector3 BezierPath::ControlPosition(size_t index) const {
    if (index >= controlPoints.size()) return Vector3::zero;
    const Transform* t = controlPoints[index].Get();
    // A null transform counts as the world origin, so the path bends there instead of failing.
    return t ? t->position() : Vector3::zero;
}

Vector3 BezierPath::GetSegmentPoint(int segment, float u) const {
    const int n = segmentCount();
    if (n == 0) return ControlPosition(0);
    segment = std::clamp(segment, 0, n - 1);
    u = Mathf::Clamp01(u);
    const size_t i = static_cast<size_t>(segment) * 3;
    return Cubic(ControlPosition(i), ControlPosition(i + 1), ControlPosition(i + 2), ControlPosition(i + 3), u);
}

float BezierPath::Sample(int resolution) const {
    resolution = std::max(resolution, 1);
    const int n = segmentCount();
    _samples.clear();
    _lengths.clear();
    // Stored even without segments, so front() and back() always have an element to return.
    _samples.push_back(ControlPosition(0));
    _lengths.push_back(0.0f);
    for (int s = 0; s < n; ++s) {
        // The segment's control points once per call, not once per sample.
        const size_t i = static_cast<size_t>(s) * 3;
        const Vector3 p0 = ControlPosition(i), p1 = ControlPosition(i + 1), p2 = ControlPosition(i + 2),
                      p3 = ControlPosition(i + 3);
        // Starts at 1 because sample 0 is the anchor already stored as the end of the previous
        // segment.
        for (int k = 1; k <= resolution; ++k) {
            const Vector3 p = Cubic(p0, p1, p2, p3, static_cast<float>(k) / static_cast<float>(resolution));
            // Must come before the push of p, while _samples.back() is still the previous point.
            _lengths.push_back(_lengths.back() + Vector3::Distance(_samples.back(), p));
            _samples.push_back(p);
        }
    }
    return _lengths.back();
}

Vector3 BezierPath::PointAtSampledFraction(float fraction, float length) const {
    fraction = Mathf::Clamp01(fraction);
    if (_samples.size() < 2 || length <= 0.0f) return _samples.front();
    if (fraction >= 1.0f) return _samples.back();
    const float target = fraction * length;
    // The first sample at or past the target distance.
    const auto it = std::lower_bound(_lengths.begin(), _lengths.end(), target);
    // A target of 0 finds index 0, so hi is raised to 1 to leave room for lo. With lengths {0, 1,
    // 4} and fraction 0.5 the target is 2, hi is 2, lo is 1 and t = (2 - 1) / 3.
    const size_t hi = std::max<size_t>(1, static_cast<size_t>(it - _lengths.begin()));
    const size_t lo = hi - 1;
    const float span = _lengths[hi] - _lengths[lo];
    const float t = span > 0.0f ? (target - _lengths[lo]) / span : 0.0f;
    return Vector3::LerpUnclamped(_samples[lo], _samples[hi], t);
}

Vector3 BezierPath::GetPointAtFraction(float fraction, int resolution) const {
    return PointAtSampledFraction(fraction, Sample(resolution));
}

float BezierPath::GetLength(int resolution) const { return Sample(resolution); }

float BezierPath::FindNearestFractionAhead(const Vector3& target, float fraction, int sampleCount, float step,
                                           float maxDistance, int resolution) const {
    const float length = Sample(resolution);
    float best = -1.0f;
    float bestDistance = maxDistance;
    bool found = false;
    for (int i = 0; i < sampleCount; ++i) {
        const float f = fraction + static_cast<float>(i) * step;
        const float d = Vector3::Distance(PointAtSampledFraction(f, length), target);
        // The found flag lets a first point at exactly maxDistance count, which a strict
        // comparison alone would reject.
        if (d <= maxDistance && (!found || d < bestDistance)) {
            found = true;
            best = Mathf::Clamp01(f);
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace Engine
