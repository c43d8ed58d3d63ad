/*
 * Provides a 4-component float vector whose operations treat w like the other components. Vector2
 * and Vector3 widen to it silently with zeros, and narrowing has to be requested by a cast.
 * Arithmetic is inline and constexpr, while the functions that need a square root or text are
 * declared here only. There is no cross product or angle. Equality has the same tolerance as in
 * the smaller vectors and is likewise not transitive.
 */
#pragma once

#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    // Three numbers are the minimum here, and w then is 0, as it is when converting from a
    // Vector3.
    constexpr Vector4(float x_, float y_, float z_, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
    // Implicit, the missing components 0.
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}   // NOLINT(google-explicit-constructor)
    constexpr Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}  // NOLINT(google-explicit-constructor)
    // Drops w (and z).
    constexpr explicit operator Vector3() const { return {x, y, z}; }
    constexpr explicit operator Vector2() const { return {x, y}; }

    // Defined below the struct, where Vector4 is a complete type.
    static const Vector4 zero;
    static const Vector4 one;

    float magnitude() const;
    // A large w dominates the length: (0, 0, 0, 2) has squared length 4 although its x, y and z
    // are zero.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    Vector4 normalized() const;
    void Normalize() { *this = normalized(); }
    std::string ToString() const;  // "(1.0, 2.0, 3.0, 4.0)"

    constexpr Vector4& operator+=(const Vector4& b) { return x += b.x, y += b.y, z += b.z, w += b.w, *this; }
    constexpr Vector4& operator-=(const Vector4& b) { return x -= b.x, y -= b.y, z -= b.z, w -= b.w, *this; }
    constexpr Vector4& operator*=(float s) { return x *= s, y *= s, z *= s, w *= s, *this; }
    // Dividing by zero is not caught and gives infinities or NaN.
    constexpr Vector4& operator/=(float s) { return x /= s, y /= s, z /= s, w /= s, *this; }

    // A Vector3 operand converts with w = 0, so adding one leaves w as it was.
    friend constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(const Vector4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
    friend constexpr Vector4 operator*(float s, const Vector4& a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
    friend constexpr Vector4 operator/(const Vector4& a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
    // Approximate: equal when the squared distance is below 1e-10.
    friend constexpr bool operator==(const Vector4& a, const Vector4& b) { return (a - b).sqrMagnitude() < 1e-10f; }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        // The w product is included; with an operand widened from a Vector3 it adds nothing.
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        // Clamping t keeps the result between a and b: t = 2 is treated as 1 and t = -1 as 0.
        return LerpUnclamped(a, b, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        // w is interpolated too. With t = 0.5, w values 0 and 1 give 0.5.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        // Chosen per component, so the result can mix both inputs and equal neither.
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, a.w > b.w ? a.w : b.w};
    }
    static Vector4 ClampMagnitude(const Vector4& v, float maxLength);
};

// Only w = 0 makes zero the neutral element of addition and the fallback of normalized.
inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace Engine
