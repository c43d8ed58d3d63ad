/*
 * Provides the 3-D float vector used for positions and directions, with the axes and the cross
 * product agreeing on a left-handed system. A Vector2 turns into a Vector3 silently, while the way
 * back must be written out because it loses z. Cheap operations are inline and constexpr; roots,
 * angles and text are declared here only. Equality allows a small distance, so it is not
 * transitive and does not suit hashing.
 */
#pragma once

#include <string>

#include "engine/math/Vector2.h"

namespace Engine {

// Left-handed, Y up, Z forward (into the screen).
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    // With z left out, Vector3(1, 2) lies in the plane z = 0.
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Implicit, z = 0: 2-D positions go straight into transforms.
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT(google-explicit-constructor)

    // The directions follow the axis convention of the struct: changing one of them means changing
    // Cross and the signs of SignedAngle with it.
    static const Vector3 zero;
    static const Vector3 one;
    static const Vector3 up;
    static const Vector3 down;
    static const Vector3 left;
    static const Vector3 right;
    static const Vector3 forward;
    static const Vector3 back;

    float magnitude() const;
    // Base of magnitude, the equality test and the near-zero checks. Compare it with a squared
    // limit, not with a length.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // Unit length, or zero for a (near) zero vector.
    Vector3 normalized() const;
    void Normalize() { *this = normalized(); }
    std::string ToString() const;  // "(1.5, 2.5, 0.0)": one decimal per component

    // Each component reads only its own counterpart, so v += v works although b is then the vector
    // being changed.
    constexpr Vector3& operator+=(const Vector3& b) { return x += b.x, y += b.y, z += b.z, *this; }
    constexpr Vector3& operator-=(const Vector3& b) { return x -= b.x, y -= b.y, z -= b.z, *this; }
    constexpr Vector3& operator*=(float s) { return x *= s, y *= s, z *= s, *this; }
    constexpr Vector3& operator/=(float s) { return x /= s, y /= s, z /= s, *this; }

    // As friends taking const references, these operators accept a Vector2 on one side and convert
    // it with z = 0.
    friend constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator*(float s, const Vector3& a) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator/(const Vector3& a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    // Approximate: equal when the squared distance is below 1e-10.
    friend constexpr bool operator==(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 1e-10f; }

    // For (1, 2, 3) and (4, -5, 6) this is 4 - 10 + 18 = 12.
    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Left-handed: Cross(right, up) == forward.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        // Swapping a and b flips the sign, and parallel vectors give zero. For right and up only
        // the last term survives: 1 * 1 - 0 * 0 = 1, which is forward.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    // t clamped to [0, 1].
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        // At t = 1 the sum a + (b - a) can differ from b by rounding, so compare the end point
        // with a tolerance.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    // Unsigned angle in degrees, 0..180; 0 when either vector is (near) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle in degrees, signed by the side of `axis` on which Cross(from, to) lies.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // Component of `vector` along `onNormal`; zero when onNormal is (near) zero.
    static Vector3 Project(const Vector3& vector, const Vector3& onNormal);
    // Removes the part along the normal, which may have any length. With a near-zero normal
    // Project returns zero and the vector comes back unchanged. For (3, 4, 5) and up the result is
    // (3, 0, 5).
    static Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
        return vector - Project(vector, planeNormal);
    }
    // Unlike ProjectOnPlane, this does not divide by the normal's length, so the normal must be a
    // unit vector.
    static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
        return direction - 2.0f * Dot(direction, normal) * normal;
    }
};

// Defined after the struct is complete; inline allows the header to be included in many source
// files without duplicate definitions.
inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

// Placed here because reading v.x and v.y needs the complete Vector3, which Vector2.h only
// declares.
inline constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

}  // namespace Engine
