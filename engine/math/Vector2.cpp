/*
 * Holds the Vector2 functions that need square roots, trigonometry or text. Lengths are compared
 * as squares where possible, and near-zero vectors are caught before a division.
 */
#include "engine/math/Vector2.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/NumberText.h"

namespace Engine {

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector2 Vector2::normalized() const {
    const float length = magnitude();
    return length > 1e-5f ? *this / length : zero;
}

std::string Vector2::ToString() const { return "(" + NumberText::Fixed(x, 1) + ", " + NumberText::Fixed(y, 1) + ")"; }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 toTarget = target - current;
    const float sqrDistance = toTarget.sqrMagnitude();
    // The sign test matters because squaring would turn a step of -3 into a reach of 9. A negative
    // step moves away from the target instead.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos returns NaN.
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // Positive for a counter-clockwise turn: right to up gives 1 * 1 - 0 * 0 = 1.
    const float cross = from.x * to.y - from.y * to.x;
    return Angle(from, to) * Mathf::Sign(cross);
}

}  // namespace Engine
