/*
 * Provides a 2-D float vector as a plain value type: arithmetic, interpolation, angles and named
 * directions. Simple operations are constexpr and inline, and those that need a root or text are
 * only declared here. Most length-based functions build on sqrMagnitude, which equality also uses.
 * Because equality has a tolerance it is not transitive: a may equal b and b equal c while a
 * differs from c, so it does not suit hashing or strict keys.
 */
#pragma once

#include <string>

namespace Engine {

// Only declared, because Vector3.h includes this header. Code that calls the converting
// constructor has to include Vector3.h, where its body is.
struct Vector3;

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Drops z. Defined in Vector3.h.
    constexpr explicit Vector2(const Vector3& v);

    // Declared here and defined below the struct, since a type is still incomplete inside its own
    // body and cannot have constexpr members of itself.
    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;

    float magnitude() const;
    // Avoids the square root, so prefer it for comparing lengths, against a squared limit.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // Unit length, or zero for a (near) zero vector.
    Vector2 normalized() const;
    void Normalize() { *this = normalized(); }
    std::string ToString() const;  // "(1.5, 2.5)": one decimal per component

    // The comma chain updates each component in turn and then yields the vector itself. The
    // argument is a copy, so v += v is fine.
    constexpr Vector2& operator+=(Vector2 b) { return x += b.x, y += b.y, *this; }
    constexpr Vector2& operator-=(Vector2 b) { return x -= b.x, y -= b.y, *this; }
    constexpr Vector2& operator*=(float s) { return x *= s, y *= s, *this; }
    constexpr Vector2& operator/=(float s) { return x /= s, y /= s, *this; }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    // Component-wise, as the common engines offer for 2-D vectors.
    friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // No check for zero: a zero component in b gives infinity or NaN there.
    friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
    // Approximate: equal when the squared distance is below 1e-10.
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < 1e-10f; }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    // t clamped to [0, 1].
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        // A t outside 0 to 1 extrapolates: from (0, 0) to (4, 8) with t = 3 gives (12, 24).
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    // Unsigned angle in degrees, 0..180; 0 when either vector is (near) zero.
    static float Angle(Vector2 from, Vector2 to);
    // Angle in degrees, positive when `to` is counter-clockwise from `from`.
    static float SignedAngle(Vector2 from, Vector2 to);
    // Rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    // The normal must have unit length, otherwise the result is scaled wrongly. For (1, -1) and up
    // the dot product is -1, so 2 * up is added and (1, 1) comes out.
    static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal) {
        return direction - 2.0f * Dot(direction, normal) * normal;
    }
};

// Constant-initialised, so they can be used even while other globals are still being set up.
inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

}  // namespace Engine
