/*
 * Checks Matrix4x4 by comparing it with independent routes to the same answer: quaternion
 * arithmetic, step-by-step application and results worked by hand. A shared table of poses feeds
 * the inverse and TRS tests, while the others build small matrices of their own. The two
 * ExpectNear overloads compare vectors and matrices component by component, within a tolerance the
 * caller can widen. Exact comparison is kept for cases where no rounding enters.
 */
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& name, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps) << name;
    EXPECT_NEAR(actual.y, expected.y, eps) << name;
    EXPECT_NEAR(actual.z, expected.z, eps) << name;
}

// The row and column go into the message, so a failure names the exact element.
void ExpectNear(const Matrix4x4& actual, const Matrix4x4& expected, const std::string& name, float eps = 1e-5f) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(actual(row, column), expected(row, column), eps)
                << name << " at (" << row << ", " << column << ")";
        }
    }
}

struct Pose {
    const char* name;
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// No scale component is 0, so each pose can be inverted. The Euler angles are in degrees. One
// negative scale gives a negative determinant, while two cancel: -0.01 * 3 * -2 = 0.06.
const Pose POSES[] = {
    {"identity", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {"moved and rolled", {3, -2, 5}, {0, 0, 30}, {1, 1, 1}},
    {"non-uniform scale", {1, 2, 3}, {10, 20, 30}, {2, 0.5f, 3}},
    {"mirrored x", {-4, 1, 0}, {0, 0, 45}, {-1, 1, 1}},
    {"mirrored two axes, tiny", {0.5f, 0.25f, -1}, {-60, 170, 5}, {-0.01f, 3, -2}},
    {"large offset", {1000, -2500, 10}, {0, 0, -90}, {4, 4, 1}},
};

TEST(Matrix4x4, TrsTimesInverseIsIdentity) {
    for (const Pose& p : POSES) {
        const Matrix4x4 m = Matrix4x4::TRS(p.position, Quaternion::Euler(p.euler), p.scale);
        // Float rounding of the translation grows with its size.
        const float eps = 1e-4f * (1.0f + p.position.magnitude() / 100.0f);
        // For the "large offset" pose the position is about 2693 long, so eps grows to about
        // 0.0028. Both orders are tested because an inverse must work from either side.
        ExpectNear(m * m.inverse(), Matrix4x4::identity(), p.name, eps);
        ExpectNear(m.inverse() * m, Matrix4x4::identity(), p.name, eps);
        const Vector3 point(0.3f, -1.7f, 2.2f);
        ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(point)), point, p.name, 2e-3f);
    }
}

TEST(Matrix4x4, TrsScalesThenRotatesThenMoves) {
    for (const Pose& p : POSES) {
        const Quaternion rotation = Quaternion::Euler(p.euler);
        const Matrix4x4 m = Matrix4x4::TRS(p.position, rotation, p.scale);
        const Vector3 point(1, 2, -3);
        const Vector3 expected = p.position + rotation * Vector3::Scale(p.scale, point);
        ExpectNear(m.MultiplyPoint3x4(point), expected, p.name, 1e-3f);
        // The bottom row of a TRS matrix is 0 0 0 1, so w is 1 and the full transform must agree
        // with the 3x4 one.
        ExpectNear(m.MultiplyPoint(point), expected, p.name, 1e-3f);
        ExpectNear(m.MultiplyVector(point), rotation * Vector3::Scale(p.scale, point), p.name, 1e-3f);
        ExpectNear(m.GetPosition(), p.position, p.name);
        // A rotation has determinant 1, which leaves just the product of the three scales.
        EXPECT_NEAR(m.determinant(), p.scale.x * p.scale.y * p.scale.z, 1e-3f)
            << p.name << ": mirroring flips the sign";
    }
    // Worked by hand: scale (2, 1, 1) makes right (2, 0, 0); a quarter roll makes it (0, 2, 0).
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 0, 90), {2, 1, 1});
    ExpectNear(m.MultiplyPoint({1, 0, 0}), {1, 4, 3}, "by hand");
}

TEST(Matrix4x4, MultiplyPointDividesByW) {
    // Row 3 copies z into w, as a perspective projection does.
    Matrix4x4 m = Matrix4x4::identity();
    // Now w equals z, so (2, 4, 2) is divided by 2.
    m.SetRow(3, {0, 0, 1, 0});
    ExpectNear(m.MultiplyPoint({2, 4, 2}), {1, 2, 1}, "divided by z");
    ExpectNear(m.MultiplyPoint3x4({2, 4, 2}), {2, 4, 2}, "3x4 ignores the bottom row");
    // Must follow SetRow, because both write element (3, 3): the row sets it to 0 and this column
    // to 1. For (2, 4, 1) the sums are (3, 5, 1) with w = 2.
    m.SetColumn(3, {1, 1, 0, 1});  // also move by (1, 1), w += 1
    ExpectNear(m.MultiplyPoint({2, 4, 1}), {1.5f, 2.5f, 0.5f}, "moved then divided by z + 1");
}

TEST(Matrix4x4, ProductComposesRightToLeft) {
    const Matrix4x4 parent = Matrix4x4::TRS({5, 0, 0}, Quaternion::Euler(0, 0, 90), {2, 2, 2});
    const Matrix4x4 child = Matrix4x4::TRS({1, 0, 0}, Quaternion::identity(), {1, 1, 1});
    const Vector3 p(0.5f, 0.5f, 0);
    // By hand, the child moves p to (1.5, 0.5, 0), then the parent scales it to (3, 1, 0), rolls
    // it to (-1, 3, 0) and moves it to (4, 3, 0).
    ExpectNear((parent * child).MultiplyPoint3x4(p), parent.MultiplyPoint3x4(child.MultiplyPoint3x4(p)), "composed");
    ExpectNear((parent * child).GetPosition(), {5, 2, 0}, "child origin in the world");
    const Vector4 v = parent * Vector4(1, 0, 0, 1);
    ExpectNear(Vector3(v), {5, 2, 0}, "matrix times vector4");
    EXPECT_FLOAT_EQ(v.w, 1.0f);
}

TEST(Matrix4x4, GeneralInverseOfANonAffineMatrix) {
    Matrix4x4 m;
    // Listed column by column, in storage order, so each group of four is a column and not a row.
    // The bottom row is 0 1 0 5, which takes this matrix outside what TRS can build.
    const float values[16] = {2, 0, 1, 0, 1, 3, 0, 1, 0, 1, 4, 0, 1, 0, 0, 5};
    for (int i = 0; i < 16; ++i) m.m[i] = values[i];
    ExpectNear(m * m.inverse(), Matrix4x4::identity(), "general", 1e-5f);
    // Rows (2 1 0 1) (0 3 1 0) (1 0 4 0) (0 1 0 5); down the first column: 2 * 60 + 1 * 4.
    EXPECT_NEAR(m.determinant(), 124.0f, 1e-3f);
}

TEST(Matrix4x4, SingularInverseIsZero) {
    // A y scale of 0 makes column 1 all zero. The second pivot search then finds only zeros, so
    // the determinant is exactly 0 and needs no tolerance.
    const Matrix4x4 flat = Matrix4x4::TRS({1, 2, 3}, Quaternion::identity(), {1, 0, 1});
    EXPECT_EQ(flat.determinant(), 0.0f);
    ExpectNear(flat.inverse(), Matrix4x4::zero(), "singular");
}

TEST(Matrix4x4, ColumnsRowsAndLayout) {
    Matrix4x4 m = Matrix4x4::identity();
    m.SetColumn(3, {7, 8, 9, 1});
    EXPECT_EQ(m.m[12], 7.0f) << "column-major: the translation is m[12..14]";
    EXPECT_EQ(m(1, 3), 8.0f);
    EXPECT_EQ(m.GetColumn(3), Vector4(7, 8, 9, 1));
    // The 7 was written through column 3, so reading it as the last element of row 0 checks that
    // both accessors agree on the layout.
    EXPECT_EQ(m.GetRow(0), Vector4(1, 0, 0, 7));
    EXPECT_EQ(m.GetPosition(), Vector3(7, 8, 9));
    EXPECT_EQ(m.transpose().GetRow(3), Vector4(7, 8, 9, 1));
    EXPECT_EQ(Matrix4x4().determinant(), 0.0f) << "a default matrix is all zero";
}

}  // namespace
}  // namespace Engine
