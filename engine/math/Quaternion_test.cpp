/*
 * Checks rotations by what they do to vectors and by the angles they read back, since one rotation
 * has several component sets and several Euler triples. Tests build quaternions through Euler,
 * AngleAxis or FromToRotation, then compare within a tolerance through ExpectNear, or through
 * ExpectSameRotation where only the effect counts. Table cases carry a name that goes into the
 * failure message. No state is shared, so the tests can run in any order.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Engine {
namespace {

// The tolerance is absolute and knows nothing of angle wrap: 359.999 against an expected 0 fails.
void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& name, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps) << name;
    EXPECT_NEAR(actual.y, expected.y, eps) << name;
    EXPECT_NEAR(actual.z, expected.z, eps) << name;
}

// Same rotation: both turn every axis the same way.
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected, const std::string& name) {
    // Comparing components would reject q against -q. One axis would not be enough either, because
    // a turn about that axis leaves it in place.
    for (const Vector3& axis : {Vector3::right, Vector3::up, Vector3::forward}) {
        ExpectNear(actual * axis, expected * axis, name);
    }
}

// Whole turns are added or removed until the angle fits: 750 - 720 = 30 and -450 + 720 = 270.
TEST(Quaternion, EulerZReadsBackInZeroTo360) {
    struct Case {
        const char* name;
        float set;
        float read;
    } cases[] = {
        {"zero", 0.0f, 0.0f},
        {"quarter", 90.0f, 90.0f},
        {"negative quarter", -90.0f, 270.0f},
        {"half", 180.0f, 180.0f},
        {"negative half", -180.0f, 180.0f},
        {"just under a turn", 359.5f, 359.5f},
        {"full turn", 360.0f, 0.0f},
        {"past a turn", 450.0f, 90.0f},
        {"two turns and a bit", 750.0f, 30.0f},
        {"negative past a turn", -450.0f, 270.0f},
        {"small negative", -0.5f, 359.5f},
        {"fraction", 12.345f, 12.345f},
    };
    for (const Case& c : cases) {
        const Vector3 e = Quaternion::Euler(0, 0, c.set).eulerAngles();
        EXPECT_NEAR(e.z, c.read, 1e-3f) << c.name;
        // The tolerance alone would accept -0.0005 where 0 is expected, so the range is checked
        // separately.
        EXPECT_GE(e.z, 0.0f) << c.name;
        // An angle a hair below zero plus 360 rounds to exactly 360 as a float; WrapDegrees has to
        // fold that to 0.
        EXPECT_LT(e.z, 360.0f) << c.name;
        EXPECT_NEAR(e.x, 0.0f, 1e-4f) << c.name;
        EXPECT_NEAR(e.y, 0.0f, 1e-4f) << c.name;
    }
}

TEST(Quaternion, RepeatedSmallZStepsDoNotDrift) {
    // A spinning sprite: read z, add one degree, write back, 720 times.
    float z = 0.0f;
    // Each pass feeds the rounded angle back in, so errors add up. 720 steps are two full turns;
    // if the errors all leaned one way, 0.01 would leave about 0.000014 degrees for each step.
    for (int i = 0; i < 720; ++i) z = Quaternion::Euler(0, 0, z + 1.0f).eulerAngles().z;
    EXPECT_NEAR(z, 0.0f, 0.01f);
}

// Angles come back unchanged, apart from whole turns, only while x lies between -90 and 90,
// because eulerAngles takes x from an atan2 whose second argument is never negative. At x = 89 the
// entries for y and z shrink by cos 89 = 0.017, which magnifies rounding and calls for the wider
// tolerance.
TEST(Quaternion, EulerRoundTripsThreeAxes) {
    struct Case {
        const char* name;
        Vector3 set;
        Vector3 read;
    } cases[] = {
        {"all positive", {30, 45, 60}, {30, 45, 60}},
        {"negatives wrap", {-30, 10, -20}, {330, 10, 340}},
        {"y beyond a turn", {10, 400, 5}, {10, 40, 5}},
        {"pitch near the pole", {89, 20, 30}, {89, 20, 30}},
    };
    for (const Case& c : cases) {
        ExpectNear(Quaternion::Euler(c.set).eulerAngles(), c.read, c.name, 2e-3f);
    }
}

TEST(Quaternion, EulerAnglesAlwaysRebuildTheSameRotation) {
    // Pitches past 90 and straight up or down have other Euler triples; the rotation must survive.
    const float angles[] = {-270, -135, -90, -45, 0, 30, 90, 120, 180, 271};
    for (float x : angles) {
        for (float y : angles) {
            // With z at 0 the straight up or down branch has nothing to fold into y, so the other
            // two values are what exercise it.
            for (float z : {0.0f, 45.0f, -100.0f}) {
                const Quaternion q = Quaternion::Euler(x, y, z);
                const Vector3 e = q.eulerAngles();
                const std::string name =
                    "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + ")";
                for (float component : {e.x, e.y, e.z}) {
                    EXPECT_GE(component, 0.0f) << name;
                    EXPECT_LT(component, 360.0f) << name;
                }
                // The angles may differ from the input: Euler(120, 0, 0) reads back as (60, 180,
                // 180), and Euler(90, 30, 45) as about (90, 345, 0), with y taking 30 - 45.
                ExpectSameRotation(Quaternion::Euler(e), q, name);
            }
        }
    }
}

// Each order case uses a vector that would land elsewhere if the order were swapped. For Euler(0,
// 90, 90), z first takes right to up and y leaves it there; y first would give back.
TEST(Quaternion, RotatesVectors) {
    struct Case {
        const char* name;
        Quaternion rotation;
        Vector3 in;
        Vector3 expected;
    } cases[] = {
        {"yaw 90 turns forward to right", Quaternion::AngleAxis(90, Vector3::up), Vector3::forward, Vector3::right},
        {"roll 90 turns right to up (counter-clockwise on screen)", Quaternion::Euler(0, 0, 90), Vector3::right,
         Vector3::up},
        {"roll -90 turns right to down", Quaternion::Euler(0, 0, -90), Vector3::right, Vector3::down},
        {"pitch 90 turns forward to down", Quaternion::Euler(90, 0, 0), Vector3::forward, Vector3::down},
        {"z is applied before y", Quaternion::Euler(0, 90, 90), Vector3::right, Vector3::up},
        {"x is applied before y", Quaternion::Euler(90, 90, 0), Vector3::forward, Vector3::down},
        {"z is applied before x", Quaternion::Euler(90, 0, 90), Vector3::right, Vector3::forward},
        {"half turn about z", Quaternion::Euler(0, 0, 180), Vector3(1, 2, 3), Vector3(-1, -2, 3)},
        {"length is kept", Quaternion::AngleAxis(90, Vector3::forward), Vector3(3, 0, 0), Vector3(0, 3, 0)},
        {"axis need not be unit", Quaternion::AngleAxis(90, Vector3(0, 0, 5)), Vector3::right, Vector3::up},
        {"identity", Quaternion::identity(), Vector3(1, 2, 3), Vector3(1, 2, 3)},
        {"default is identity", Quaternion(), Vector3(1, 2, 3), Vector3(1, 2, 3)},
    };
    for (const Case& c : cases) ExpectNear(c.rotation * c.in, c.expected, c.name);
}

TEST(Quaternion, ProductAppliesTheRightFactorFirst) {
    const Quaternion yaw = Quaternion::AngleAxis(90, Vector3::up);
    const Quaternion roll = Quaternion::AngleAxis(90, Vector3::forward);
    // This would also hold if both operators used the mirrored convention, so the next two checks
    // tie the order to fixed directions.
    ExpectNear((yaw * roll) * Vector3::right, yaw * (roll * Vector3::right), "composition");
    ExpectNear((yaw * roll) * Vector3::right, Vector3::up, "roll first");
    ExpectNear((roll * yaw) * Vector3::right, Vector3::back, "yaw first");
}

TEST(Quaternion, InverseUndoes) {
    const Quaternion q = Quaternion::Euler(20, -70, 135);
    ExpectSameRotation(q * Quaternion::Inverse(q), Quaternion::identity(), "q * q^-1");
    // Three different components reveal a swap or a sign error that a symmetric vector could hide.
    ExpectNear(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3), "round trip");
}

TEST(Quaternion, InterpolationTakesTheShortArc) {
    const Quaternion a = Quaternion::Euler(0, 0, 0);
    const Quaternion b = Quaternion::Euler(0, 0, 90);
    EXPECT_NEAR(Quaternion::Slerp(a, b, 0.5f).eulerAngles().z, 45.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Slerp(a, b, 0.25f).eulerAngles().z, 22.5f, 1e-3f);
    EXPECT_NEAR(Quaternion::Slerp(a, b, 2.0f).eulerAngles().z, 90.0f, 1e-3f) << "t clamped";
    // The angle between the quaternions is 45 degrees, half the rotation. At t = 2 the weights are
    // -1 and 1.414, which gives (0, 0, 1, 0), a half turn.
    EXPECT_NEAR(Quaternion::SlerpUnclamped(a, b, 2.0f).eulerAngles().z, 180.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Lerp(a, b, 0.5f).eulerAngles().z, 45.0f, 1e-3f);
    // 350 and 10 degrees are 20 apart the short way.
    EXPECT_NEAR(Quaternion::Slerp(Quaternion::Euler(0, 0, 350), Quaternion::Euler(0, 0, 10), 0.5f).eulerAngles().z,
                0.0f, 1e-3f);
    // Lerp walks the straight chord and then normalises, so a quarter of the way gives about
    // 354.99 instead of 355; hence the wider tolerance. The dot of the inputs is cos 170 = -0.985,
    // so the second one is negated first.
    const float viaShortArc =
        Quaternion::Lerp(Quaternion::Euler(0, 0, 350), Quaternion::Euler(0, 0, 10), 0.25f).eulerAngles().z;
    EXPECT_NEAR(viaShortArc, 355.0f, 0.1f);
}

TEST(Quaternion, AngleDotAndEquality) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 0, 90)), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 0, 350), Quaternion::Euler(0, 0, 10)), 20.0f, 1e-3f);
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    const Quaternion negated(-q.x, -q.y, -q.z, -q.w);
    // Exact equality works because Angle returns a literal 0 once |dot| passes the threshold.
    EXPECT_EQ(Quaternion::Angle(q, negated), 0.0f) << "q and -q are one rotation";
    EXPECT_TRUE(q == negated);
    // One degree apart gives a dot of cos 0.5 = 0.99996, below the 0.999999 limit. Rotations
    // within about 0.16 degrees compare equal.
    EXPECT_FALSE(q == Quaternion::Euler(10, 20, 31));
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
    const Quaternion n = Quaternion(0, 0, 2, 2).normalized();
    EXPECT_NEAR(n.z, std::sqrt(0.5f), 1e-6f);
    EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity());
}

// The two opposite cases take different paths: up crossed with right gives a usable axis, while
// right crossed with itself is zero and falls back to up.
TEST(Quaternion, FromToRotationTurnsOneDirectionIntoTheOther) {
    struct Case {
        const char* name;
        Vector3 from, to;
    } cases[] = {
        {"right to up", Vector3::right, Vector3::up}, {"not unit", Vector3(2, 0, 0), Vector3(0, 0, 7)},
        {"opposite", Vector3::right, Vector3::left},  {"opposite on y", Vector3::up, Vector3::down},
        {"same", Vector3(1, 1, 0), Vector3(2, 2, 0)}, {"general", Vector3(1, 2, 3), Vector3(-3, 1, 0.5f)},
    };
    for (const Case& c : cases) {
        ExpectNear(Quaternion::FromToRotation(c.from, c.to) * c.from.normalized(), c.to.normalized(), c.name);
    }
    // The loop would accept an extra twist about the target direction; the angle of 45 shows that
    // the rotation is the shortest one.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::FromToRotation(Vector3::right, Vector3(1, 1, 0)), Quaternion::identity()),
                45.0f, 1e-3f);
}

}  // namespace
}  // namespace Engine
