/*
 * Holds the Vector4 functions that need a square root or text. All four components count alike, w
 * included, in lengths and distances.
 */
#include "engine/math/Vector4.h"

#include <cmath>

#include "engine/math/NumberText.h"

namespace Engine {

float Vector4::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector4 Vector4::normalized() const {
    const float length = magnitude();
    // At or below this length the direction is mostly noise, so zero is returned instead of
    // dividing.
    return length > 1e-5f ? *this / length : zero;
}

std::string Vector4::ToString() const {
    return "(" + NumberText::Fixed(x, 1) + ", " + NumberText::Fixed(y, 1) + ", " + NumberText::Fixed(z, 1) + ", " +
           NumberText::Fixed(w, 1) + ")";
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    const Vector4 toTarget = target - current;
    const float sqrDistance = toTarget.sqrMagnitude();
    // Returning the target itself prevents overshoot and leaves no rounding error on arrival; the
    // zero test keeps the division below from 0 / 0.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector4 Vector4::ClampMagnitude(const Vector4& v, float maxLength) {
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

}  // namespace Engine
