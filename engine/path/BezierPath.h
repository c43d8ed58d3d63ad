#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Transform;

// A path of cubic Bézier segments through anchor transforms, each anchor with two handles:
// controlPoints = anchor 0, its outgoing handle, the next anchor's incoming handle, anchor 1, ...
// (3 × segments + 1 transforms). The transforms are read anew on every call, and the path's
// points are their world positions. Fractions are of the path's length, found by sampling each
// segment at `resolution` points; they are clamped to [0, 1].
class BezierPath final : public Behaviour {
public:
    std::vector<Ref<Transform>> controlPoints;

    int segmentCount() const;
    // The cubic of one segment at its own parameter u (0..1), not by length.
    Vector3 GetSegmentPoint(int segment, float u) const;
    Vector3 GetPointAtFraction(float fraction, int resolution) const;
    float GetLength(int resolution) const;
    // Tries `sampleCount` fractions from `fraction` on, `step` apart, and returns the one whose
    // point is strictly nearest to `target` (the first of equals) if it lies within
    // `maxDistance`; -1 when none does.
    float FindNearestFractionAhead(const Vector3& target, float fraction, int sampleCount, float step,
                                   float maxDistance, int resolution) const;

private:
    Vector3 ControlPosition(size_t index) const;
    // Fills the sample points and the running length along them; returns the total length.
    float Sample(int resolution) const;
    Vector3 PointAtSampledFraction(float fraction, float length) const;

    mutable std::vector<Vector3> _samples;
    mutable std::vector<float> _lengths;
};

}  // namespace Engine
