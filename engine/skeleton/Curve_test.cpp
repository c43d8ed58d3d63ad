// Interpolation between keys, read from both file layouts and applied to a skeleton.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"

namespace Engine {
namespace {

std::shared_ptr<const SkeletonData> Load(const std::string& file) {
    SkeletonLoadResult r = SkeletonJson::ReadFile(std::string(SKELETON_TESTDATA) + "/" + file);
    EXPECT_TRUE(r) << r.error;
    return r.data;
}

double Cubic(double p0, double p1, double p2, double p3, double s) {
    const double u = 1 - s;
    return u * u * u * p0 + 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s * p3;
}

// Brute force, independent of the runtime's solver: the curve's value where its time is nearest
// `t`, over a fine grid of the curve parameter.
double BezierByGrid(double t0, double v0, double cx1, double cy1, double cx2, double cy2, double t1, double v1,
                    double t) {
    double bestS = 0, bestErr = 1e9;
    for (int i = 0; i <= 200000; ++i) {
        const double s = i / 200000.0;
        const double err = std::fabs(Cubic(t0, cx1, cx2, t1, s) - t);
        if (err < bestErr) {
            bestErr = err;
            bestS = s;
        }
    }
    return Cubic(v0, cy1, cy2, v1, bestS);
}

// The test bone "b" has setup x 1, y 2, rotation 10, scale x 2.
struct PoseCase {
    const char* name;
    const char* file;
    const char* animation;
    float time;
    float x, y;
    friend void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.name; }
};

TEST(Curves, TranslateFollowsLinearSteppedAndBezierKeys) {
    // Smoothstep 3s^2 - 2s^3 at s = 0.25 is 0.15625: with time handles at thirds the curve's time
    // is linear in s, so the fraction of time is s itself.
    const PoseCase cases[] = {
        {"linear_start", "curves.json", "linear", 0.0f, 1.0f, 2.0f},
        {"linear_quarter", "curves.json", "linear", 0.25f, 26.0f, 4.5f},
        {"linear_end", "curves.json", "linear", 1.0f, 101.0f, 12.0f},
        {"linear_past_end", "curves.json", "linear", 3.0f, 101.0f, 12.0f},
        {"stepped_holds", "curves.json", "stepped", 0.99f, 1.0f, 2.0f},
        {"stepped_jumps_at_key", "curves.json", "stepped", 1.0f, 101.0f, 12.0f},
        // x eases in and out; y's handles (time 0 and 1, values 0 and 10) make it exactly linear,
        // which only holds if the solver inverts the curve's time properly.
        {"bezier_quarter", "curves.json", "bezier", 0.25f, 1.0f + 15.625f, 2.0f + 2.5f},
        {"bezier_half", "curves.json", "bezier", 0.5f, 51.0f, 7.0f},
        {"bezier_three_quarters", "curves.json", "bezier", 0.75f, 1.0f + 84.375f, 2.0f + 7.5f},
        {"v38_linear_quarter", "curves38.json", "linear", 0.25f, 26.0f, 4.5f},
        {"v38_stepped_holds", "curves38.json", "stepped", 0.5f, 1.0f, 2.0f},
        // 3.8 handles are fractions shared by x and y: both ease alike.
        {"v38_bezier_quarter", "curves38.json", "bezier", 0.25f, 1.0f + 15.625f, 2.0f + 1.5625f},
        {"v38_bezier_three_quarters", "curves38.json", "bezier", 0.75f, 1.0f + 84.375f, 2.0f + 8.4375f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = Load(c.file);
        ASSERT_TRUE(data);
        Skeleton sk(data);
        data->FindAnimation(c.animation)->Apply(sk, c.time);
        const Bone& b = sk.bones()[1];
        EXPECT_NEAR(b.x, c.x, 1e-3);
        EXPECT_NEAR(b.y, c.y, 1e-3);
        EXPECT_FLOAT_EQ(b.rotation, 10.0f);  // not keyed by these animations
    }
}

TEST(Curves, BezierMatchesTheCurveItDescribes) {
    // Handles that overshoot the end value (0 -> 100 with both value handles at 150).
    auto data = Load("curves.json");
    ASSERT_TRUE(data);
    Skeleton sk(data);
    const Animation* overshoot = data->FindAnimation("overshoot");
    for (float t : {0.05f, 0.2f, 0.37f, 0.5f, 0.81f, 0.97f}) {
        SCOPED_TRACE(t);
        overshoot->Apply(sk, t);
        const double expected = BezierByGrid(0, 0, 0.25, 150, 0.75, 150, 1, 100, t);
        EXPECT_NEAR(sk.bones()[1].x, 1.0 + expected, 2e-3);
    }
    overshoot->Apply(sk, 0.5f);
    EXPECT_GT(sk.bones()[1].x, 101.0f);  // past the end value mid-way, as designed
}

TEST(Curves, BeforeTheFirstKeyThePropertyShowsItsSetupValue) {
    auto data = Load("curves.json");
    ASSERT_TRUE(data);
    Skeleton sk(data);
    const Animation* late = data->FindAnimation("late_start");
    sk.bones()[1].rotation = 99;  // left over from code or an earlier animation
    late->Apply(sk, 0.25f);
    EXPECT_FLOAT_EQ(sk.bones()[1].rotation, 10.0f);
    late->Apply(sk, 0.75f);
    EXPECT_FLOAT_EQ(sk.bones()[1].rotation, 10.0f + 45.0f);
}

TEST(Curves, ScaleMultipliesAndShearAddsToTheSetupPose) {
    auto data = Load("curves.json");
    ASSERT_TRUE(data);
    Skeleton sk(data);
    data->FindAnimation("scale_shear")->Apply(sk, 0.5f);
    EXPECT_FLOAT_EQ(sk.bones()[1].scaleX, 2.0f * 2.0f);
    EXPECT_FLOAT_EQ(sk.bones()[1].scaleY, 0.75f);
    EXPECT_FLOAT_EQ(sk.bones()[1].shearX, 10.0f);
    EXPECT_FLOAT_EQ(sk.bones()[1].shearY, 0.0f);
}

TEST(Curves, Version38RotationTurnsTheShortWay) {
    // 170 to -170 degrees is 20 degrees through 180, not 340 back through 0.
    auto data = Load("curves38.json");
    ASSERT_TRUE(data);
    Skeleton sk(data);
    const Animation* wrap = data->FindAnimation("wrap");
    wrap->Apply(sk, 0.5f);
    EXPECT_NEAR(sk.bones()[1].rotation, 10.0f + 180.0f, 1e-3);
    wrap->Apply(sk, 0.25f);
    EXPECT_NEAR(sk.bones()[1].rotation, 10.0f + 175.0f, 1e-3);
}

TEST(Curves, BothLayoutsOfTheDoctorPoseAlike) {
    auto v4 = Load("doctor.json");
    auto v38 = Load("doctor38.json");
    ASSERT_TRUE(v4 && v38);
    Skeleton a(v4), b(v38);
    for (const char* anim : {"idle", "joy", "talk"}) {
        for (float t = 0; t <= 1.0f; t += 0.05f) {
            SCOPED_TRACE(std::string(anim) + " at " + std::to_string(t));
            v4->FindAnimation(anim)->Apply(a, t);
            v38->FindAnimation(anim)->Apply(b, t);
            for (size_t i = 0; i < a.bones().size(); ++i) {
                EXPECT_NEAR(a.bones()[i].rotation, b.bones()[i].rotation, 1e-3);
                EXPECT_NEAR(a.bones()[i].x, b.bones()[i].x, 1e-4);
                EXPECT_NEAR(a.bones()[i].y, b.bones()[i].y, 1e-4);
            }
            for (size_t i = 0; i < a.slots().size(); ++i) {
                EXPECT_EQ(a.slots()[i].attachment != nullptr ? a.slots()[i].attachment->name : "",
                          b.slots()[i].attachment != nullptr ? b.slots()[i].attachment->name : "");
                EXPECT_EQ(a.slots()[i].color, b.slots()[i].color);
            }
        }
    }
    // And the idle sway really eases: a quarter of the way in time is less than a quarter of the way.
    v4->FindAnimation("idle")->Apply(a, 0.125f);
    EXPECT_NEAR(a.bones()[1].rotation, 10.0f * 0.15625f, 1e-3);
}

// The exact pose a Bézier key gives at `t`: the curve parameter found by halving in double
// precision to the last bit, then the value at it.
double ExactBezier(double t0, double v0, double cx1, double cy1, double cx2, double cy2, double t1, double v1,
                   double t) {
    double lo = 0, hi = 1;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (Cubic(t0, cx1, cx2, t1, mid) < t ? lo : hi) = mid;
    }
    return Cubic(v0, cy1, cy2, v1, 0.5 * (lo + hi));
}

struct BezierBoundCase {
    const char* name;
    const char* property;  // "rotate" (degrees) or "translate" (units, x only)
    float t0, v0, cx1, cy1, cx2, cy2, t1, v1;
    friend void PrintTo(const BezierBoundCase& c, std::ostream* os) { *os << c.name; }
};

TEST(Curves, BezierPosesStayWithinAThousandthOfTheExactSolve) {
    const BezierBoundCase cases[] = {
        // Handles a quarter of the way from each key, flat: the editor's ease in and out.
        {"editor_ease", "rotate", 0, 0, 0.25f, 0, 0.75f, 90, 1, 90},
        {"full_turn", "rotate", 0, 0, 0.3f, 0, 0.7f, 360, 1, 360},
        {"late_short_segment", "rotate", 9.5f, 10, 9.505f, 10, 9.525f, 80, 9.5333f, 80},
        {"time_standing_still_at_the_start", "rotate", 0, 0, 0, 120, 0.6f, 300, 1, 360},
        {"time_standing_still_at_both_ends", "rotate", 0, -45, 0, -45, 2, 135, 2, 135},
        {"time_handles_crossing", "rotate", 0, 0, 0.9f, 30, 0.1f, 60, 1, 90},
        {"time_linear_in_the_parameter", "rotate", 0.5f, 5, 0.8333333f, 25, 1.1666667f, -15, 1.5f, 5},
        {"overshooting_values", "translate", 0, 0, 0.25f, 150, 0.75f, 150, 1, 100},
        {"large_pixel_move", "translate", 1, -480, 1.2f, -480, 1.9f, 520, 2, 520},
        {"one_millisecond", "translate", 3, 1, 3.0002f, 1.5f, 3.0007f, 2.5f, 3.001f, 3},
        {"slow_drift", "translate", 0, 0, 2, 0.5f, 6, 1.5f, 8, 2},
    };
    for (const BezierBoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool rotate = std::string(c.property) == "rotate";
        const std::string value = rotate ? "\"value\": " : "\"x\": ";
        char keys[512];
        std::snprintf(
            keys, sizeof keys,
            R"([ { "time": %.9g, %s%.9g, "curve": [ %.9g, %.9g, %.9g, %.9g%s ] }, { "time": %.9g, %s%.9g } ])", c.t0,
            value.c_str(), c.v0, c.cx1, c.cy1, c.cx2, c.cy2, rotate ? "" : ", 0, 0, 1, 0", c.t1, value.c_str(), c.v1);
        const std::string text = std::string(R"({ "skeleton": { "spine": "4.1.24" }, "bones": [ { "name": "b" } ],)") +
                                 R"("animations": { "a": { "bones": { "b": { ")" + c.property + "\": " + keys +
                                 " } } } } }";
        SkeletonLoadResult r = SkeletonJson::ReadText(text, "bound.json");
        ASSERT_TRUE(r) << r.error;
        Skeleton sk(r.data);
        const Animation* a = r.data->FindAnimation("a");
        double worst = 0;
        constexpr int SAMPLES = 4000;
        for (int i = 0; i <= SAMPLES; ++i) {
            // Frame times land anywhere: the ends and the first and last moments too.
            const float t = i == 1 ? std::nextafter(c.t0, c.t1)
                                   : (i == SAMPLES - 1 ? std::nextafter(c.t1, c.t0)
                                                       : c.t0 + (c.t1 - c.t0) * static_cast<float>(i) / SAMPLES);
            a->Apply(sk, t);
            const double got = rotate ? sk.bones()[0].rotation : sk.bones()[0].x;
            const double exact = ExactBezier(c.t0, c.v0, c.cx1, c.cy1, c.cx2, c.cy2, c.t1, c.v1, t);
            worst = std::max(worst, std::fabs(got - exact));
        }
        EXPECT_LE(worst, 1e-3);
        RecordProperty(c.name, std::to_string(worst));
    }
}

}  // namespace
}  // namespace Engine
