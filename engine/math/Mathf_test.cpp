/*
 * Checks the float helpers in Mathf against fixed inputs with known answers: rounding, conversion
 * to int, angles, interpolation, wrapping and comparison. Larger groups run from a local table
 * whose name column is streamed into the failure message, so a failing row can be told apart. The
 * EXPECT macros carry on after a failure, so one bad row does not hide the rest. No test shares
 * state with another, and they can run in any order.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace Engine {
namespace {

// Ties go to the even neighbour, so 0.5 and 2.5 drop to 0 and 2 while 1.5 and 3.5 rise to 2 and 4.
// This differs from std::round, which moves ties away from zero.
TEST(Mathf, RoundGoesHalfToEven) {
    struct Case {
        const char* name;
        float in;
        float expected;
    } cases[] = {
        {"half to zero", 0.5f, 0.0f},
        {"one and a half up", 1.5f, 2.0f},
        {"two and a half down", 2.5f, 2.0f},
        {"three and a half up", 3.5f, 4.0f},
        {"negative half", -0.5f, -0.0f},
        {"negative 1.5", -1.5f, -2.0f},
        {"negative 2.5", -2.5f, -2.0f},
        {"below half", 2.49f, 2.0f},
        {"above half", 2.51f, 3.0f},
        {"negative above half", -2.51f, -3.0f},
        {"whole", 7.0f, 7.0f},
    };
    for (const Case& c : cases) {
        // Float equality treats -0 and 0 as equal, so the "negative half" row passes with either
        // zero.
        EXPECT_EQ(Mathf::Round(c.in), c.expected) << c.name;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.expected)) << c.name;
    }
}

// Converting an out-of-range or NaN float to int is undefined in C++, so the limits need explicit
// handling: too large gives INT_MAX, too small INT_MIN, NaN 0.
TEST(Mathf, ToIntFormsRoundTheirWayAndSaturate) {
    struct Case {
        const char* name;
        float in;
        int floor, ceil, round;
    } cases[] = {
        {"negative fraction", -0.5f, -1, 0, 0},
        {"positive fraction", 1.2f, 1, 2, 1},
        {"negative", -1.7f, -2, -1, -2},
        {"too large", 1e20f, INT_MAX, INT_MAX, INT_MAX},
        {"too small", -1e20f, INT_MIN, INT_MIN, INT_MIN},
        {"nan", std::nanf(""), 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor) << c.name;
        EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil) << c.name;
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.round) << c.name;
    }
}

TEST(Mathf, AcosIsNaNOutsideItsDomain) {
    EXPECT_TRUE(std::isnan(Mathf::Acos(1.0001f)));
    EXPECT_TRUE(std::isnan(Mathf::Acos(-1.5f)));
    EXPECT_FLOAT_EQ(Mathf::Acos(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Acos(-1.0f), Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::Acos(0.0f) * Mathf::Rad2Deg, 90.0f);
}

TEST(Mathf, DegreeFactorsAreTheEngineValues) {
    EXPECT_EQ(Mathf::Rad2Deg, 57.29578f);
    EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::PI);
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    // Half of the smallest denormal cannot be represented and rounds to 0, which holds only while
    // denormals are not flushed.
    EXPECT_EQ(Mathf::Epsilon / 2.0f, 0.0f) << "the smallest positive float";
}

// The result lies in (-180, 180]. From 0 to 181 the raw difference is past a half turn, so 360 is
// subtracted to give -179; exactly 180 keeps its plus sign.
TEST(Mathf, DeltaAngleIsTheShortestSignedTurn) {
    struct Case {
        const char* name;
        float current, target, expected;
    } cases[] = {
        {"across zero forwards", 350.0f, 10.0f, 20.0f},     {"across zero backwards", 10.0f, 350.0f, -20.0f},
        {"half turn stays positive", 0.0f, 180.0f, 180.0f}, {"just past half turn", 0.0f, 181.0f, -179.0f},
        {"several turns away", 720.0f, 30.0f, 30.0f},       {"negative current", -10.0f, 10.0f, 20.0f},
        {"negative target", 0.0f, -450.0f, -90.0f},         {"same", 45.0f, 405.0f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f) << c.name;
}

TEST(Mathf, AngleStepsTakeTheShortWay) {
    // The turn from 350 to 10 is +20, and half of it gives 360. The result is not wrapped back to
    // 0.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10.0f, 350.0f, 2.0f), -10.0f, 1e-4f) << "t is clamped";
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // The step exceeds the 20 degree gap, so the answer is the target as passed in, 10, and not
    // the equivalent 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f, 1e-4f) << "lands on the target itself";
}

TEST(Mathf, ClampLerpAndInverseLerp) {
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-1, 0, 3), 0);
    EXPECT_EQ(Mathf::Clamp(1.5f, 0, 1), 1.0f) << "mixed float and int arguments take the float form";
    EXPECT_EQ(Mathf::Clamp(0.25, 0.0f, 1.0f), 0.25f);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 1.5f), 20.0f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 1.5f), 25.0f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    // (12.5 - 20) / (10 - 20) = 0.75, so the bounds may come in either order.
    EXPECT_EQ(Mathf::InverseLerp(20.0f, 10.0f, 12.5f), 0.75f) << "reversed range";
    // Equal bounds would divide 0 by 0; the expected answer is 0 instead of NaN.
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f) << "empty range";
}

TEST(Mathf, SignMinMaxAbs) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    EXPECT_EQ(Mathf::Max(0, 2.5f), 2.5f);
    EXPECT_EQ(Mathf::Min(3, 1), 1);
    EXPECT_EQ(Mathf::Max({1.0f, 7.5f, -3.0f}), 7.5f);
    EXPECT_EQ(Mathf::Min({4, -2, 9}), -2);
    // An empty list has no largest member, and 0 is the agreed result.
    EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
    EXPECT_EQ(Mathf::Abs(-3), 3);
    EXPECT_EQ(Mathf::Abs(-2.5f), 2.5f);
}

// Repeat wraps into [0, length), so t = 3 with length 3 gives 0. PingPong has a period of twice
// the length: t = 4 has gone one past the far end and come back to 2.
TEST(Mathf, RepeatAndPingPong) {
    struct Case {
        const char* name;
        float t, length, repeat, pingPong;
    } cases[] = {
        {"inside", 1.0f, 3.0f, 1.0f, 1.0f},         {"past one length", 4.0f, 3.0f, 1.0f, 2.0f},
        {"negative", -1.0f, 3.0f, 2.0f, 1.0f},      {"two lengths", 6.0f, 3.0f, 0.0f, 0.0f},
        {"at the far end", 3.0f, 3.0f, 0.0f, 3.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.name;
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.name;
    }
}

TEST(Mathf, MoveTowardsNeverOvershoots) {
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    // Only 1 is left to go, so the step of 3 is cut short at the target.
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
}

TEST(Mathf, SmoothStepEasesAndClamps) {
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_NEAR(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f, 1e-5f);  // 3t^2 - 2t^3
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);
}

TEST(Mathf, Approximately) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    // Floats near 1e6 are 0.0625 apart, so 0.5 is several steps away, yet only 5e-7 of the value.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f)) << "relative to the magnitude";
    // Closeness to zero gets no generous absolute allowance: a fixed tolerance such as 1e-6 would
    // accept 1e-30 here.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

}  // namespace
}  // namespace Engine
