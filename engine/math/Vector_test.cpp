/*
 * Checks the three vector types together: text, normalising, tolerance, interpolation, axes,
 * angles, limits and conversions. Cases with a common shape sit in tables whose names are printed
 * on failure, and the rest are single expectations. EXPECT_EQ on vectors goes through their
 * approximate operator==, so it accepts small rounding errors, while ExpectNear compares each
 * component and tells which one is off.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Engine {
namespace {

// The tolerance applies per component and not to the distance. The name is added to every message
// because the failing line is the same for all cases.
void ExpectNear(const Vector3& actual, const Vector3& expected, const char* name, float eps = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, eps) << name;
    EXPECT_NEAR(actual.y, expected.y, eps) << name;
    EXPECT_NEAR(actual.z, expected.z, eps) << name;
}

// Rounding can carry into a new digit, as 9.96 to 10.0. The tie values 0.25, 0.75 and 2.25 are
// exact in binary, so they really test ties and not a nearby number. A value that rounds to zero
// must lose its minus sign.
TEST(Vector, ToStringShowsOneDecimalPerComponent) {
    struct Case {
        const char* name;
        std::string actual;
        const char* expected;
    } cases[] = {
        {"vector3 with zero z", Vector3(1.5f, 2.5f, 0.0f).ToString(), "(1.5, 2.5, 0.0)"},
        {"vector3 whole numbers", Vector3(1, -2, 3).ToString(), "(1.0, -2.0, 3.0)"},
        {"vector3 rounds", Vector3(0.123f, 9.96f, -1.04f).ToString(), "(0.1, 10.0, -1.0)"},
        {"vector3 tie away from zero", Vector3(0.25f, -0.75f, 2.25f).ToString(), "(0.3, -0.8, 2.3)"},
        {"vector3 tiny negative shows no sign", Vector3(-0.01f, 0, 0).ToString(), "(0.0, 0.0, 0.0)"},
        {"vector2", Vector2(1.5f, 2.5f).ToString(), "(1.5, 2.5)"},
        {"vector4", Vector4(1, 2, 3, 4).ToString(), "(1.0, 2.0, 3.0, 4.0)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

// The length 1e-6 lies below the limit of 1e-5, so the result is zero and not (1, 0, 0). Larger
// vectors keep their direction: (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0).
TEST(Vector, NormalizeKeepsZeroAtZero) {
    struct Case {
        const char* name;
        Vector3 in;
        Vector3 expected;
    } cases[] = {
        {"zero", Vector3::zero, Vector3::zero},
        {"below the threshold", Vector3(1e-6f, 0, 0), Vector3::zero},
        {"axis", Vector3(0, -5, 0), Vector3::down},
        {"diagonal", Vector3(3, 4, 0), Vector3(0.6f, 0.8f, 0)},
    };
    for (const Case& c : cases) {
        ExpectNear(c.in.normalized(), c.expected, c.name);
        Vector3 v = c.in;
        // The in-place form must agree with the one that returns a copy.
        v.Normalize();
        ExpectNear(v, c.expected, c.name);
    }
    EXPECT_EQ(Vector2(0, 0).normalized(), Vector2::zero);
    // Checks the length itself, with a tolerance since 0.6 and 0.8 are not exact in binary.
    EXPECT_NEAR(Vector2(3, 4).normalized().magnitude(), 1.0f, 1e-6f);
}

// The limit is 1e-10 on the squared distance, that is 1e-5 on the distance. The offsets 5e-6 and
// 2e-5 lie on either side of it.
TEST(Vector, EqualityIsApproximate) {
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1 + 5e-6f, 2, 3)) << "squared distance 2.5e-11";
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1 + 2e-5f, 2, 3)) << "squared distance 4e-10";
    // The vectors declare no operator!=, so the compiler derives this from operator==.
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 3.1f));
    EXPECT_TRUE(Vector2(1, 2) == Vector2(1, 2 + 5e-6f));
    EXPECT_FALSE(Vector2(1, 2) == Vector2(1, 2.001f));
}

TEST(Vector, LerpClampsAndLerpUnclampedDoesNot) {
    const Vector3 a(0, 0, 0), b(10, 20, -10);
    EXPECT_EQ(Vector3::Lerp(a, b, 0.25f), Vector3(2.5f, 5, -2.5f));
    EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 1.5f), Vector3(15, 30, -15));
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, -0.5f), Vector3(-5, -10, 5));
    EXPECT_EQ(Vector2::Lerp(Vector2(0, 0), Vector2(4, 8), 3.0f), Vector2(4, 8));
    EXPECT_EQ(Vector2::LerpUnclamped(Vector2(0, 0), Vector2(4, 8), 3.0f), Vector2(12, 24));
}

// Pins the order of the operands as well as the axes, since swapping them turns forward into back.
// The general case works out as 2*6 - 3*5 = -3, 3*4 - 1*6 = 6 and 1*5 - 2*4 = -3.
TEST(Vector, CrossFollowsTheLeftHandedAxes) {
    struct Case {
        const char* name;
        Vector3 a, b, expected;
    } cases[] = {
        {"right x up is forward", Vector3::right, Vector3::up, Vector3::forward},
        {"up x right is back", Vector3::up, Vector3::right, Vector3::back},
        {"up x forward is right", Vector3::up, Vector3::forward, Vector3::right},
        {"general", Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(-3, 6, -3)},
        {"parallel", Vector3(2, 0, 0), Vector3(5, 0, 0), Vector3::zero},
    };
    for (const Case& c : cases) ExpectNear(Vector3::Cross(c.a, c.b), c.expected, c.name);
}

TEST(Vector, DistanceDotAndAngles) {
    // The differences are (3, 4, 0) and, below, (3, 4), so both distances are 5.
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 2, 3), Vector3(4, 6, 3)), 5.0f);
    EXPECT_FLOAT_EQ(Vector2::Distance(Vector2(-1, -1), Vector2(2, 3)), 5.0f);
    EXPECT_FLOAT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12.0f);
    EXPECT_NEAR(Vector3::Angle(Vector3::right, Vector3(1, 1, 0)), 45.0f, 1e-4f);
    // Opposite vectors put the cosine at -1, the edge of the range acos accepts.
    EXPECT_NEAR(Vector3::Angle(Vector3::right, Vector3::left), 180.0f, 1e-4f);
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::up), 0.0f) << "no NaN for a zero vector";
    // Counter-clockwise is positive, and swapping the two vectors flips the sign.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::right, Vector3::up, Vector3::forward), 90.0f, 1e-4f);
    // The same turn seen from the opposite axis changes sign only.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::right, Vector3::up, Vector3::back), -90.0f, 1e-4f);
    EXPECT_EQ(Vector2::Perpendicular(Vector2(2, 1)), Vector2(-1, 2));
}

// A step shorter than the distance goes part of the way, and a longer one ends on the target. In
// the case (3, 4) with step 2.5, half the distance of 5 is covered, giving (1.5, 2). Clamping
// shortens long vectors and leaves short ones alone.
TEST(Vector, MoveTowardsAndClampMagnitudeStopAtTheLimit) {
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(10, 0, 0), 3), Vector3(3, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(2, 0, 0), 3), Vector3(2, 0, 0)) << "no overshoot";
    EXPECT_EQ(Vector2::MoveTowards(Vector2(0, 0), Vector2(3, 4), 2.5f), Vector2(1.5f, 2));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(3, 4, 0), 2.5f), Vector3(1.5f, 2, 0));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0.3f, 0.4f, 0), 2.5f), Vector3(0.3f, 0.4f, 0));
    EXPECT_EQ(Vector2::ClampMagnitude(Vector2(0, -10), 1), Vector2(0, -1));
}

TEST(Vector, ComponentWiseHelpersAndProjection) {
    EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, -1, 0.5f)), Vector3(2, -2, 1.5f));
    EXPECT_EQ(Vector3::Min(Vector3(1, 5, -3), Vector3(2, 4, -6)), Vector3(1, 4, -6));
    EXPECT_EQ(Vector3::Max(Vector3(1, 5, -3), Vector3(2, 4, -6)), Vector3(2, 5, -3));
    // The normal has length 2 on purpose: the projection must not depend on it.
    EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3(0, 2, 0)), Vector3(0, 4, 0));
    EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3::zero), Vector3::zero);
    EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3::up), Vector3(3, 0, 5));
    // A vector going down onto a floor comes back up with x unchanged.
    EXPECT_EQ(Vector2::Reflect(Vector2(1, -1), Vector2::up), Vector2(1, 1));
}

// Runs the compound operators in a chain: (1, 2, 3) becomes (2, 3, 4), then (4, 6, 8), then (4, 6,
// 0) and at last (2, 3, 0).
TEST(Vector, ArithmeticAndConversions) {
    Vector3 v(1, 2, 3);
    v += Vector3(1, 1, 1);
    v *= 2;
    v -= Vector3(0, 0, 8);
    v /= 2;
    EXPECT_EQ(v, Vector3(2, 3, 0));
    EXPECT_EQ(-v, Vector3(-2, -3, 0));
    // The scalar may stand on either side.
    EXPECT_EQ(2 * v, v * 2);

    const Vector3 fromTwo = Vector2(5, 6);  // implicit, z = 0
    EXPECT_EQ(fromTwo, Vector3(5, 6, 0));
    EXPECT_EQ(Vector2(Vector3(7, 8, 9)), Vector2(7, 8));
    EXPECT_EQ(Vector3(1, 1, 5) + Vector2(1, 2), Vector3(2, 3, 5)) << "a 2-D offset moves x and y only";
    static_assert(std::is_convertible_v<Vector2, Vector3>);
    // Checked at compile time: making the narrowing constructor implicit would stop the build
    // here.
    static_assert(!std::is_convertible_v<Vector3, Vector2>, "dropping z must be written out");
    static_assert(Vector3::forward.z == 1.0f && Vector2::left.x == -1.0f);
    EXPECT_EQ(Vector2(2, 3) * Vector2(4, 5), Vector2(8, 15));
    EXPECT_EQ(Vector3(Vector4(1, 2, 3, 4)), Vector3(1, 2, 3));
}

}  // namespace
}  // namespace Engine
