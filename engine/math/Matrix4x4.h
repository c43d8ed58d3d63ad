#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Engine {

// 4x4 matrix acting on column vectors (M * v), stored column by column: element (row, column)
// is m[column * 4 + row]. Column 3 holds the translation.
struct Matrix4x4 {
    float m[16] = {};

    constexpr Matrix4x4() = default;  // all zero, like the common engines' default matrix

    static constexpr Matrix4x4 zero() { return {}; }
    static constexpr Matrix4x4 identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }
    // Scales, then rotates, then moves: TRS(p, r, s).MultiplyPoint(v) == p + r * Scale(s, v).
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& offset) { return TRS(offset, Quaternion::identity(), Vector3::one); }
    static Matrix4x4 Rotate(const Quaternion& rotation) { return TRS(Vector3::zero, rotation, Vector3::one); }
    static Matrix4x4 Scale(const Vector3& scale) { return TRS(Vector3::zero, Quaternion::identity(), scale); }

    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }

    Vector4 GetColumn(int index) const;
    void SetColumn(int index, const Vector4& column);
    Vector4 GetRow(int index) const;
    void SetRow(int index, const Vector4& row);
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    // Full projective transform of a point, divided by the resulting w.
    Vector3 MultiplyPoint(const Vector3& point) const;
    // Affine transform of a point (the bottom row is taken as 0 0 0 1): faster, for TRS matrices.
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    // Direction: rotation and scale only, no translation.
    Vector3 MultiplyVector(const Vector3& vector) const;

    float determinant() const;
    // General inverse; a singular matrix gives the zero matrix.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& a, const Vector4& v);
};

}  // namespace Engine
