/*
 * Checks key-framed curves by evaluating them at chosen times and comparing the results with
 * hand-computed numbers. Between two keys the expected value is a cubic Hermite blend of both
 * values and the two facing tangents; outside the keys the curve holds its end value. The later
 * tests edit a curve through its add and remove calls, then look at the public key array and
 * evaluate again, so they rely on the keys staying sorted by time.
 */
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

namespace Engine {
namespace {

// Hermite weights at s = 0.25: h00 = 0.84375, h10 = 0.140625, h01 = 0.15625, h11 = -0.046875;
// at s = 0.75: h00 = 0.15625, h10 = 0.046875, h01 = 0.84375, h11 = -0.140625.
TEST(AnimationCurve, EvaluatesHermiteWithTheKeysTangents) {
    // A key is written as time, value, in tangent, out tangent. An infinite out tangent makes the
    // segment hold its left value, so the last case still gives 3 at 0.9 instead of blending
    // towards 7.
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        AnimationCurve curve;
        float time;
        float expected;
    } cases[] = {
        {"flat tangents at a quarter", {{0, 0, 0, 0}, {1, 1, 0, 0}}, 0.25f, 0.15625f},
        {"flat tangents at the middle", {{0, 0, 0, 0}, {1, 1, 0, 0}}, 0.5f, 0.5f},
        {"slope-one tangents make a line", {{0, 0, 1, 1}, {1, 1, 1, 1}}, 0.25f, 0.25f},
        {"steep tangents", {{0, 0, 0, 5}, {1, 1, 5, 0}}, 0.25f, 0.625f},
        {"overshoots above the last value", {{0, 0, 0, 0}, {1, 1, -4, 0}}, 0.75f, 1.40625f},
        {"undershoots below the first value", {{0, 0, 0, -4}, {1, 1, 0, 0}}, 0.25f, -0.40625f},
        // 2 s long: tangents are per second, so each weighs twice as much as on a 1 s segment.
        {"tangents scale with the segment length", {{2, 10, 0, 1}, {4, 20, 1, 0}}, 2.5f, 11.75f},
        {"uses the out tangent of the left key only", {{0, 0, 99, 0}, {1, 1, 0, 99}}, 0.25f, 0.15625f},
        {"infinite tangent steps", {{0, 3, 0, inf}, {1, 7, 0, 0}}, 0.9f, 3.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
}

TEST(AnimationCurve, HitsEveryKeyAndHoldsTheEnds) {
    // The middle key has different tangents on its two sides, which shows that the second segment
    // starts with 4: using -1 there would give 0.25 at time 2 instead of 1.5.
    const AnimationCurve curve{{0, 1, 0, 2}, {1, 3, -1, 4}, {3, -2, 0, 0}};
    struct Case {
        const char* name;
        float time;
        float expected;
    } cases[] = {
        {"first key", 0, 1},
        {"middle key", 1, 3},
        {"last key", 3, -2},
        {"before the start", -5, 1},
        {"after the end", 10, -2},
        {"just before the end", 2.999999f, -2},
        // Second segment, s = 0.5 over 2 s: 0.5 * 3 + 0.125 * (4 * 2) + 0.5 * -2 - 0.125 * 0.
        {"inside the second segment", 2, 1.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-4f) << c.name;
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    // The tangents of 5 must have no effect, since a lone key has no segment to shape.
    const AnimationCurve single{{2, 7, 5, 5}};
    for (float t : {-1.0f, 2.0f, 9.0f}) EXPECT_EQ(single.Evaluate(t), 7.0f) << t;
}

TEST(AnimationCurve, Presets) {
    // The arguments are start time, start value, end time, end value, so the slope is 4 / 2 = 2
    // and time 0.5 gives 1.
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_NEAR(linear.Evaluate(0.5f), 1.0f, 1e-5f);
    EXPECT_NEAR(linear.Evaluate(1.5f), 3.0f, 1e-5f);
    EXPECT_EQ(linear.Evaluate(3.0f), 4.0f);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-5f);
    EXPECT_NEAR(ease.Evaluate(0.75f), 0.84375f, 1e-5f);
    const AnimationCurve constant = AnimationCurve::Constant(0, 1, 5);
    for (float t : {-1.0f, 0.3f, 2.0f}) EXPECT_EQ(constant.Evaluate(t), 5.0f);
    // Both ends lie at time 1, so the slope would be 3 / 0. Both keys are still kept, unlike with
    // AddKey, which refuses a second key at the same time.
    EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 5).length(), 2) << "zero-length line does not divide by zero";
}

TEST(AnimationCurve, AddKeyKeepsTimeOrder) {
    AnimationCurve curve;
    // AddKey returns the index where the key landed, not the order of the calls: time 0 goes in
    // front and moves time 1 to index 1.
    EXPECT_EQ(curve.AddKey(1, 10), 0);
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    EXPECT_EQ(curve.AddKey(3, 30), 2);
    EXPECT_EQ(curve.AddKey(1, 99), -1) << "a key at that time exists";
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.keys[0].time, 0.0f);
    // The refused call must not overwrite the existing value with 99.
    EXPECT_EQ(curve.keys[1].value, 10.0f);
    EXPECT_EQ(curve.keys[2].time, 3.0f);
    // Time 2 falls between 1 and 3, so it takes index 2 and moves the key at 3 to index 3 until
    // RemoveKey(2) undoes that.
    EXPECT_EQ(curve.AddKey(Keyframe(2, 20, 1, 1)), 2);
    EXPECT_EQ(curve.keys[2].inTangent, 1.0f) << "a full keyframe keeps its tangents";
    EXPECT_EQ(curve.Evaluate(2), 20.0f);
    curve.RemoveKey(2);
    EXPECT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.Evaluate(3), 30.0f);
}

TEST(AnimationCurve, AddKeyGivesASmoothTangent) {
    AnimationCurve curve;
    curve.AddKey(0, 0);
    curve.AddKey(2, 4);
    // Added last, so both neighbours exist when its tangent is worked out: (4 - 0) / (2 - 0) = 2.
    curve.AddKey(1, 1);  // between (0, 0) and (2, 4): slope 2
    EXPECT_EQ(curve.keys[1].inTangent, 2.0f);
    EXPECT_EQ(curve.keys[1].outTangent, 2.0f);
    EXPECT_EQ(curve.keys[0].outTangent, 0.0f) << "end keys stay flat";
}

}  // namespace
}  // namespace Engine
