#pragma once

#include <string>

#include "engine/math/Vector3.h"

namespace Engine {

// Rotation as a unit quaternion. Angles in the API are degrees; positive angles turn
// counter-clockwise when looking against the axis (left-handed: about Z, +90 turns
// right into up, which on screen is counter-clockwise).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;  // a default quaternion is the identity, not the unusable all-zero value

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Rotates by z about forward, then x about right, then y about up.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // The angles Euler() would take to build this rotation, each in [0, 360). A rotation
    // about z alone reads back its z angle: Euler(0, 0, -90).eulerAngles().z == 270.
    Vector3 eulerAngles() const;

    // Rotation of `angle` degrees about `axis` (need not be unit; a zero axis gives identity).
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // Shortest rotation that turns the direction `from` into `to`.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion Inverse(const Quaternion& q);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees (0..180) of the rotation that takes a to b.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Spherical interpolation along the shorter arc; Slerp clamps t to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter arc; Lerp clamps t to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);

    // Unit length; a (near) zero quaternion gives identity.
    Quaternion normalized() const;
    void Normalize() { *this = normalized(); }
    std::string ToString() const;  // "(0.0, 0.0, 0.7, 0.7)"

    // a * b rotates by b first, then by a.
    friend Quaternion operator*(const Quaternion& a, const Quaternion& b);
    friend Vector3 operator*(const Quaternion& rotation, const Vector3& point);
    // Same rotation: |Dot| close to 1 (q and -q are the same rotation).
    friend bool operator==(const Quaternion& a, const Quaternion& b);
};

}  // namespace Engine
