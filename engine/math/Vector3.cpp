/*
 * Holds the Vector3 functions that need square roots, trigonometry or text, in step with their
 * Vector2 counterparts. Divisions by a length are guarded, so zero vectors give zero or the target
 * instead of NaN.
 */
#include "engine/math/Vector3.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/NumberText.h"

namespace Engine {

float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector3 Vector3::normalized() const {
    const float length = magnitude();
    return length > 1e-5f ? *this / length : zero;
}

std::string Vector3::ToString() const {
    return "(" + NumberText::Fixed(x, 1) + ", " + NumberText::Fixed(y, 1) + ", " + NumberText::Fixed(z, 1) + ")";
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float sqrDistance = toTarget.sqrMagnitude();
    // The zero test also covers a negative step, where the division below would otherwise be 0 /
    // 0.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    // Comparing squares spares the root for vectors already short enough: (3, 4, 0) with limit 2.5
    // compares 25 with 6.25 and is cut to (1.5, 2, 0).
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // Only the sign of the dot product counts, so the axis need not have unit length.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
    const float sqrLength = onNormal.sqrMagnitude();
    if (sqrLength < 1e-15f) return zero;
    // Dividing by the squared length makes up for a normal of any length: (3, 4, 5) onto (0, 2, 0)
    // is 8 / 4 = 2 times the normal, (0, 4, 0).
    return onNormal * (Dot(vector, onNormal) / sqrLength);
}

}  // namespace Engine
