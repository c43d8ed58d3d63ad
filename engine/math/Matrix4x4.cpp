/*
 * Builds, applies and inverts 4x4 transforms held column by column. TRS produces affine matrices,
 * the products chain them or apply them to vectors, and the Multiply methods transform points and
 * directions. The determinant and the inverse share one elimination routine that works on a double
 * copy, so the source matrix is left untouched. Row and column indices are not range checked;
 * callers must keep them within 0..3.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <utility>

namespace Engine {

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // The formulas below give a pure rotation only for a unit quaternion; another length would
    // leak into the matrix as extra scale or skew.
    const Quaternion q = rotation.normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    // Column 0: the rotated x axis times scale.x, and so on.
    r.m[0] = (1.0f - 2.0f * (yy + zz)) * scale.x;
    // For a quarter turn about z, zz and wz are both 0.5, so m[0] becomes 0 and this becomes 1 *
    // scale.x: the x axis lands on y.
    r.m[1] = 2.0f * (xy + wz) * scale.x;
    r.m[2] = 2.0f * (xz - wy) * scale.x;
    r.m[4] = 2.0f * (xy - wz) * scale.y;
    r.m[5] = (1.0f - 2.0f * (xx + zz)) * scale.y;
    r.m[6] = 2.0f * (yz + wx) * scale.y;
    r.m[8] = 2.0f * (xz + wy) * scale.z;
    r.m[9] = 2.0f * (yz - wx) * scale.z;
    r.m[10] = (1.0f - 2.0f * (xx + yy)) * scale.z;
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    // m[3], m[7] and m[11] keep their initial 0, which completes the bottom row 0 0 0 1 that
    // MultiplyPoint3x4 assumes.
    r.m[15] = 1.0f;
    return r;
}

Vector4 Matrix4x4::GetColumn(int index) const {
    // A column is four adjacent floats, while the elements of a row lie four apart.
    const float* c = &m[index * 4];
    return {c[0], c[1], c[2], c[3]};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
    float* c = &m[index * 4];
    c[0] = column.x;
    c[1] = column.y;
    c[2] = column.z;
    c[3] = column.w;
}

Vector4 Matrix4x4::GetRow(int index) const { return {m[index], m[4 + index], m[8 + index], m[12 + index]}; }

void Matrix4x4::SetRow(int index, const Vector4& row) {
    m[index] = row.x;
    m[4 + index] = row.y;
    m[8 + index] = row.z;
    m[12 + index] = row.w;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector4 v = *this * Vector4(p.x, p.y, p.z, 1.0f);
    // The resulting w must not be 0, since such a point has no finite image. For a TRS matrix w is
    // 1 and the division changes nothing.
    return Vector3(v.x, v.y, v.z) / v.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaving out m[12..14] equals multiplying with w = 0. The result is not normalized, so its length
// reflects the scale.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

namespace {

// Gauss-Jordan elimination with partial pivoting, in double. Fills `inverse` when given and
// returns the determinant (0 for a singular matrix, `inverse` then left unspecified).
double Eliminate(const float* columns, double* inverse) {
    // The left half starts as the matrix and the right half as the identity; the row operations
    // that turn the left into the identity turn the right into the inverse.
    double a[4][8];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            a[row][column] = columns[column * 4 + row];
            a[row][column + 4] = row == column ? 1.0 : 0.0;
        }
    }
    double det = 1.0;
    for (int pivot = 0; pivot < 4; ++pivot) {
        // Picking the largest entry keeps the factors at most 1 for the rows below, which limits
        // rounding error.
        int best = pivot;
        for (int row = pivot + 1; row < 4; ++row) {
            if (std::fabs(a[row][pivot]) > std::fabs(a[best][pivot])) best = row;
        }
        // Only an exact 0 counts as singular. A nearly singular matrix carries on and gives a very
        // large inverse.
        if (a[best][pivot] == 0.0) return 0.0;
        if (best != pivot) {
            for (int column = 0; column < 8; ++column) std::swap(a[pivot][column], a[best][column]);
            // Each row swap flips the sign of the determinant.
            det = -det;
        }
        // Copied first because the division loop overwrites this entry with 1.
        const double p = a[pivot][pivot];
        det *= p;
        for (int column = 0; column < 8; ++column) a[pivot][column] /= p;
        // Rows above the pivot are cleared as well as those below, so no back substitution is
        // needed.
        for (int row = 0; row < 4; ++row) {
            if (row == pivot || a[row][pivot] == 0.0) continue;
            const double factor = a[row][pivot];
            for (int column = 0; column < 8; ++column) a[row][column] -= factor * a[pivot][column];
        }
    }
    if (inverse != nullptr) {
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) inverse[column * 4 + row] = a[row][column + 4];
        }
    }
    return det;
}

}  // namespace

float Matrix4x4::determinant() const { return static_cast<float>(Eliminate(m, nullptr)); }

Matrix4x4 Matrix4x4::inverse() const {
    double inv[16];
    // The test uses the double result. A uniform scale of 1e-16 has determinant 1e-48, which
    // determinant() narrows to 0, yet it is still inverted here.
    if (Eliminate(m, inv) == 0.0) return zero();
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(inv[i]);
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) r(row, column) = (*this)(column, row);
    }
    return r;
}

// The sum goes into a separate matrix, so assigning the product back to a or b is fine. In a * b,
// b acts on the vector first.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, column);
            r(row, column) = sum;
        }
    }
    return r;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

}  // namespace Engine
