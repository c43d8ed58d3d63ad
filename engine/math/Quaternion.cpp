#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/NumberText.h"

namespace Engine {
namespace {

// Above this |dot| two unit quaternions count as one rotation.
constexpr float SAME_ROTATION_DOT = 0.999999f;

// Maps any angle in degrees into [0, 360), also after rounding to float.
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    auto result = static_cast<float>(wrapped);
    if (result >= 360.0f) result -= 360.0f;
    return result == 0.0f ? 0.0f : result;  // no -0
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::up) * AngleAxis(x, Vector3::right) * AngleAxis(z, Vector3::forward);
}

Vector3 Quaternion::eulerAngles() const {
    // In double: the 2-D game reads z back after every small rotation and must not drift.
    double qx = x, qy = y, qz = z, qw = w;
    const double norm = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (norm < 1e-12) return Vector3::zero;
    qx /= norm, qy /= norm, qz /= norm, qw /= norm;
    // Rotation matrix entries that Ry * Rx * Rz leaves readable.
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m01 = 2.0 * (qx * qy - qw * qz);
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    // m12 = -sin(ax); m10, m11 = cos(ax) * (sin, cos)(az); m02, m22 = cos(ax) * (sin, cos)(ay).
    const double cosX = std::hypot(m10, m11);
    const double radX = std::atan2(-m12, cosX);
    double radY = 0.0;
    double radZ = 0.0;
    if (cosX > 1e-6) {
        radY = std::atan2(m02, m22);
        radZ = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: y and z turn about the same axis; give it all to y.
        radY = std::atan2(-m12 * m01, m00);
    }
    constexpr double toDegrees = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(radX * toDegrees), WrapDegrees(radY * toDegrees), WrapDegrees(radZ * toDegrees)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    const Vector3 unit = axis.normalized();
    if (unit.sqrMagnitude() == 0.0f) return identity();
    // In double so that quarter turns come out as exact as a float allows.
    const double half = static_cast<double>(angle) * (3.14159265358979323846 / 360.0);
    const auto s = static_cast<float>(std::sin(half));
    return {unit.x * s, unit.y * s, unit.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    const float dot = Vector3::Dot(a, b);
    if (dot < -SAME_ROTATION_DOT) {
        // Opposite: half a turn about any axis at right angles to `from`.
        Vector3 axis = Vector3::Cross(a, Vector3::right);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(a, Vector3::up);
        return AngleAxis(180.0f, axis);
    }
    // The half-way quaternion: axis Cross(a, b), w = 1 + cos; normalising halves the angle.
    const Vector3 c = Vector3::Cross(a, b);
    return Quaternion(c.x, c.y, c.z, 1.0f + dot).normalized();
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float sqrNorm = Dot(q, q);
    if (sqrNorm == 0.0f) return identity();
    return {-q.x / sqrNorm, -q.y / sqrNorm, -q.z / sqrNorm, q.w / sqrNorm};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    return dot > SAME_ROTATION_DOT ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion from = a.normalized();
    Quaternion to = b.normalized();
    float dot = Dot(from, to);
    if (dot < 0.0f) {
        to = {-to.x, -to.y, -to.z, -to.w};
        dot = -dot;
    }
    if (dot > SAME_ROTATION_DOT) return LerpUnclamped(from, to, t);
    const float theta = std::acos(Mathf::Min(dot, 1.0f));
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Quaternion(from.x * wa + to.x * wb, from.y * wa + to.y * wb, from.z * wa + to.z * wb,
                      from.w * wa + to.w * wb)
        .normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return Quaternion(a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
                      a.w + (sign * b.w - a.w) * t)
        .normalized();
}

Quaternion Quaternion::normalized() const {
    const float norm = std::sqrt(Dot(*this, *this));
    if (norm < 1e-6f) return identity();
    return {x / norm, y / norm, z / norm, w / norm};
}

std::string Quaternion::ToString() const {
    return "(" + NumberText::Fixed(x, 1) + ", " + NumberText::Fixed(y, 1) + ", " + NumberText::Fixed(z, 1) + ", " +
           NumberText::Fixed(w, 1) + ")";
}

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(const Quaternion& rotation, const Vector3& point) {
    // v' = v + w t + q x t with t = 2 (q x v), q the vector part.
    const Vector3 q(rotation.x, rotation.y, rotation.z);
    const Vector3 t = 2.0f * Vector3::Cross(q, point);
    return point + rotation.w * t + Vector3::Cross(q, t);
}

bool operator==(const Quaternion& a, const Quaternion& b) {
    return Mathf::Abs(Quaternion::Dot(a, b)) > SAME_ROTATION_DOT;
}

}  // namespace Engine
