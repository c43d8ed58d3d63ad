// The progress gauge as cure scenes and the lobby drive it: snapping and easing toward a count,
// the icon's pulse on a changed count, and the slides on and off the screen.
#include "stage/tools/Gauge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/testing/Recorder.h"
#include "stage/tools/GuideSceneTest.h"

namespace {

using Engine::Vector3;
using StageTesting::FRAME;

// The scene's marks lie at world x 7 (empty) and 11 (full), at height 4.
constexpr float EMPTY_X = 7;
constexpr float FULL_X = 11;

// Finds the gauge, its marker and the icon below the marker in the loaded scene. The marker shows
// the count by its place and the icon pulses by its scale, so the two can be checked apart.
class GaugeTest : public StageTesting::GuideSceneTest {
protected:
    void SetUp() override {
        GuideSceneTest::SetUp();
        gauge = Part<Gauge>("Gauge");
        marker = At("Gauge/Marker");
        icon = At("Gauge/Marker/Icon");
    }
    float MarkerX() const { return marker->position().x; }

    Gauge* gauge = nullptr;
    Engine::Transform* marker = nullptr;
    Engine::Transform* icon = nullptr;
};

// The marker goes to 8.2, 11, 7, 11 and 7 in turn. Each case starts where the last one left it and
// expects another place, so a marker that failed to move would be noticed.
TEST_F(GaugeTest, SnapModePutsTheMarkerAtTheClampedShareOnTheNextFrame) {
    struct Case {
        const char* name;
        float count, max;
        float x;
    } cases[] = {
        {"three of ten: 30 % of the way", 3, 10, EMPTY_X + 0.3f * (FULL_X - EMPTY_X)},
        {"above the maximum stays at the full mark", 14, 10, FULL_X},
        {"below zero stays at the empty mark", -2, 10, EMPTY_X},
        {"all of it", 10, 10, FULL_X},
        {"no maximum: the empty mark, not a division by zero", 0, 0, EMPTY_X},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gauge->SetCount(c.count, c.max, true, 0.15f);
        // SetCount only stores the values; the marker moves in the gauge's next Update.
        StepFrames(1);
        EXPECT_NEAR(MarkerX(), c.x, 1e-5);
        EXPECT_FLOAT_EQ(marker->position().y, 4);
    }
}

TEST_F(GaugeTest, EasingModeClosesTheSameShareOfTheGapEveryFrame) {
    StepFrames(1);  // the gauge's first frame puts the marker on the empty mark
    ASSERT_FLOAT_EQ(MarkerX(), EMPTY_X);
    gauge->SetCount(3, 10, false, 0.15f);
    // Three tenths of the 4 units between the marks is 1.2, so the target is 8.2.
    const float target = EMPTY_X + 0.3f * (FULL_X - EMPTY_X);
    float gap = target - EMPTY_X;
    for (int frame = 1; frame <= 30; ++frame) {
        StepFrames(1);
        // Closing 15 % leaves 85 %: the gap goes from 1.2 to 1.02, then 0.867, and is about 0.009
        // after 30 frames.
        gap *= 0.85f;
        ASSERT_NEAR(target - MarkerX(), gap, 1e-4) << "frame " << frame;
    }
    EXPECT_GT(target - MarkerX(), 0) << "never reached in finite frames, never passed";

    // The lobby's slow fill.
    gauge->SetCount(10, 10, false, 0.07f);
    // The marker is still just short of 8.2. The new target is the full mark, and one frame covers
    // 7 % of what is left to it from here.
    const float before = MarkerX();
    StepFrames(1);
    EXPECT_NEAR(MarkerX() - before, (FULL_X - before) * 0.07f, 1e-4);
}

// With a maximum of 0 there is no share to head for, so the marker stays where it is for all ten
// frames.
TEST_F(GaugeTest, EasingWaitsForAMaximum) {
    StepFrames(1);
    gauge->SetCount(3, 0, false, 0.15f);
    StepFrames(10);
    EXPECT_FLOAT_EQ(MarkerX(), EMPTY_X);
}

TEST_F(GaugeTest, OnlyAChangedCountPulsesTheIconButEveryCallRestartsTheEffect) {
    // The recorder notes when the sparkle is switched off and on. Its update entries are turned
    // off, as they would fill the journal each frame.
    At("Gauge/Sparkle")->gameObject()->AddComponent<Engine::Testing::Recorder>()->recordUpdates = false;
    // Cleared after the recorder is added, so that entries from adding it don't count as restarts.
    Engine::Testing::Journal().clear();
    struct Step {
        const char* name;
        double at;
        // Rows without a call only look at the icon. A pulse takes 0.3 seconds up and 0.3 back, so
        // 0.4 is a third of the way down: 1.1 - 0.1 / 3, about 1.067.
        float count;  // < 0: no call
        float iconScale;
    } steps[] = {
        {"a new count starts the pulse", 0, 1, 1},
        {"half way up", 0.15, -1, 1.05f},
        {"at its height", 0.3, -1, 1.1f},
        {"the same count again leaves the pulse alone", 0.4, 1, 1.1f - 0.1f / 3},
        {"back to rest", 0.6, -1, 1},
        {"the same count once more: no pulse", 0.8, 1, 1},
        {"still at rest", 1.0, -1, 1},
        {"another count", 1.2, 2, 1},
        {"part way up", 1.35, -1, 1.05f},
        {"a further change rewinds to rest and pulses anew", 1.35, 3, 1},
        {"up from rest again", 1.5, -1, 1.05f},
        {"the new pulse's height", 1.65, -1, 1.1f},
    };
    int calls = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Two rows share the time 1.35, so the second steps no further and shows the icon at rest
        // straight after the call, before the new pulse has moved it.
        StepTo(s.at);
        if (s.count >= 0) {
            gauge->SetCount(s.count, 10, true, 0.15f);
            ++calls;
        }
        EXPECT_NEAR(icon->localScale().x, s.iconScale, 1e-4);
        EXPECT_NEAR(icon->localScale().y, s.iconScale, 1e-4);
    }
    std::vector<std::string> restarts;
    // Five rows call SetCount but only three change the count; the effect must still go off and on
    // five times, which makes ten entries.
    for (int i = 0; i < calls; ++i) restarts.insert(restarts.end(), {"Sparkle.OnDisable", "Sparkle.OnEnable"});
    std::vector<std::string> seen;
    // The start entry isn't part of a restart and is left out of the comparison.
    for (const std::string& line : Engine::Testing::Journal())
        if (line != "Sparkle.Start") seen.push_back(line);
    EXPECT_EQ(seen, restarts);
}

TEST_F(GaugeTest, TheGaugeSlidesInToItsStopAndOutPastTheLeftEdgeWithItsSounds) {
    std::vector<double> inAt, outAt;
    gauge->InGauge(NoteTime(inAt));
    StepTo(0.4);
    // Halfway through the 0.8 seconds the gauge must still be to the right of its stop at x -5,
    // which rules out a jump.
    EXPECT_GT(gauge->transform()->position().x, -5) << "still on its way";
    StepTo(0.8);
    EXPECT_NEAR(gauge->transform()->position().x, -5, 1e-4);
    EXPECT_FLOAT_EQ(gauge->transform()->position().y, 4);
    EXPECT_TRUE(StageTesting::AtTimes(inAt, {0.8}));

    StepTo(1);
    // The slide out begins at 1 and takes the same 0.8 seconds, so it ends and calls back at 1.8,
    // at x -13 and with the height unchanged.
    gauge->OutGauge(NoteTime(outAt));
    StepTo(1.8);
    EXPECT_NEAR(gauge->transform()->position().x, -13, 1e-4);
    EXPECT_FLOAT_EQ(gauge->transform()->position().y, 4);
    EXPECT_TRUE(StageTesting::AtTimes(outAt, {1.8}));

    // A sound started between frames is seen at the end of the next one.
    EXPECT_TRUE(StageTesting::AtTimes(StartsOf(Gauge::APPEAR_SOUND), {FRAME}));
    // The expected time is one frame after the call at 1, so the sound belongs to the start of the
    // slide and not to its end.
    EXPECT_TRUE(StageTesting::AtTimes(StartsOf(Gauge::DISAPPEAR_SOUND), {1 + FRAME}));
}

}  // namespace
