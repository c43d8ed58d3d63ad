// The heat pack's gauge: a marker that runs from stop to stop, each leg its share of the full
// run's time, popping in at the start and away at the end.
#include "stage/tools/HeatPackGauge.h"

#include <gtest/gtest.h>

#include <vector>

#include "stage/tools/GuideSceneTest.h"

namespace {

using Engine::Vector3;

// The scene's marks: start at world (0, -2), end at (0, 2).
Vector3 PointAt(float fraction) { return Vector3(0, -2 + 4 * fraction, 0); }

// Works on the guide scene's own gauge, looked up by path, so the scales and positions checked are
// those of its Body and Marker objects.
class HeatPackGaugeTest : public StageTesting::GuideSceneTest {
protected:
    void SetUp() override {
        GuideSceneTest::SetUp();
        gauge = Part<HeatPackGauge>("HeatGauge");
        marker = At("HeatGauge/Body/Marker");
        body = At("HeatGauge/Body");
    }
    HeatPackGauge* gauge = nullptr;
    Engine::Transform* marker = nullptr;
    Engine::Transform* body = nullptr;
};

TEST_F(HeatPackGaugeTest, InitPopsTheGaugeInAndPutsTheMarkerAtTheStartAtOnce) {
    std::vector<double> ready;
    // A stop left over from before, to show that Init clears the list.
    gauge->AddEventTime(0.3f);
    gauge->Init(NoteTime(ready));
    EXPECT_TRUE(gauge->eventTime.empty()) << "a run starts without stops";
    EXPECT_EQ(marker->localPosition(), At("HeatGauge/Body/Cold")->localPosition());
    EXPECT_FLOAT_EQ(body->localScale().x, 0);
    // The whole pop-in takes 0.5 s, and the callback is due at its end.
    StepTo(0.5);
    EXPECT_FLOAT_EQ(body->localScale().x, 1);
    EXPECT_TRUE(StageTesting::AtTimes(ready, {0.5}));
}

// Runs whole sets of legs one after another, checking the marker halfway through and at the end of
// each. With stops at 0.25 and 0.75 over 4 s the legs cover 0.25, 0.5 and 0.25 of the way, hence
// 1, 2 and 1 s.
TEST_F(HeatPackGaugeTest, EachLegRunsToTheNextStopInItsShareOfTheRunTime) {
    struct Leg {
        double seconds;
        float fraction;
    };
    struct Case {
        const char* name;
        std::vector<float> added;
        float maxTime;
        std::vector<Leg> legs;
    } cases[] = {
        {"stops at 0.25 and 0.75 over 4 s, added out of order", {0.75f, 0.25f}, 4, {{1, 0.25f}, {2, 0.75f}, {1, 1}}},
        {"one stop at 0.6 over 5 s", {0.6f}, 5, {{3, 0.6f}, {2, 1}}},
        {"no stop: one run to the end", {}, 4, {{4, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gauge->count = 0;  // a fresh gauge for each run
        gauge->maxTime = c.maxTime;
        gauge->Init();
        for (float f : c.added) gauge->AddEventTime(f);
        StepTo(Now() + 0.5);  // popped in
        float from = 0;
        for (const Leg& leg : c.legs) {
            std::vector<double> done;
            const double start = Now();
            gauge->StartGauge(NoteTime(done));
            // Halfway through, the marker has to be strictly between the two stops, which rules
            // out a jump at either end of the leg.
            StepTo(start + leg.seconds / 2);
            const float y = marker->position().y;
            EXPECT_GT(y, PointAt(from).y);
            EXPECT_LT(y, PointAt(leg.fraction).y);
            StepTo(start + leg.seconds);
            EXPECT_NEAR(Vector3::Distance(marker->position(), PointAt(leg.fraction)), 0, 1e-5);
            EXPECT_TRUE(StageTesting::AtTimes(done, {start + leg.seconds}));
            from = leg.fraction;
        }
        // Three legs for two stops, two for one stop, one for none.
        EXPECT_EQ(gauge->count, static_cast<int>(c.legs.size()));
    }
}

// Two complete legs leave count at 2. Init and one new stop then allow only legs 0 and 1, so the
// next call is refused with one logged error, no callback and an unmoved marker.
TEST_F(HeatPackGaugeTest, InitKeepsTheLegCountAndALegBeyondTheLastStopIsRefused) {
    gauge->Init();
    gauge->AddEventTime(0.5f);
    StepTo(0.5);
    gauge->StartGauge();
    // Each half takes 2.5 s of the 5 s run: from 0.5 to 3, then from 3 to 5.5.
    StepTo(3);
    gauge->StartGauge();
    StepTo(5.5);
    ASSERT_EQ(marker->position(), PointAt(1));

    gauge->Init();
    gauge->AddEventTime(0.5f);
    EXPECT_EQ(gauge->count, 2);
    std::vector<double> called;
    gauge->StartGauge(NoteTime(called));
    // Late enough for a 2.5 s leg begun at 5.5 to have finished, had one started.
    StepTo(9);
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 1);
    EXPECT_TRUE(called.empty());
    EXPECT_EQ(gauge->count, 2);
    EXPECT_EQ(marker->position(), PointAt(0)) << "where Init put it";
}

// End is called at 1, so its 1 s delay holds the scale until 2 and the 0.5 s shrink ends at 2.5.
TEST_F(HeatPackGaugeTest, EndSoundsAndShrinksTheGaugeAfterASecond) {
    gauge->Init();
    StepTo(1);
    std::vector<double> ended;
    gauge->End(NoteTime(ended));
    // Just short of the delay's end, where the scale must still be untouched.
    StepTo(1.95);
    EXPECT_FLOAT_EQ(body->localScale().x, 1);
    StepTo(2.5);
    EXPECT_FLOAT_EQ(body->localScale().x, 0);
    EXPECT_TRUE(StageTesting::AtTimes(ended, {2.5}));
    EXPECT_TRUE(StageTesting::AtTimes(StartsOf(HeatPackGauge::DISAPPEAR_SOUND), {2}));
}

}  // namespace
