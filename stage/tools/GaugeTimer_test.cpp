// The countdown bar: it pops in, runs down over its time, pops away and then calls back.
#include "stage/tools/GaugeTimer.h"

#include <gtest/gtest.h>

#include <vector>

#include "stage/tools/GuideSceneTest.h"

namespace {

class GaugeTimerTest : public StageTesting::GuideSceneTest {
protected:
    void SetUp() override {
        GuideSceneTest::SetUp();
        timer = Part<GaugeTimer>("Timer");
        red = At("Timer/Red");
    }
    GaugeTimer* timer = nullptr;
    Engine::Transform* red = nullptr;
};

TEST_F(GaugeTimerTest, AppearingPopsTheHiddenGaugeInFromNothing) {
    // Switched off first, so the test shows that AppearGauge itself switches the gauge on.
    timer->gameObject()->SetActive(false);
    timer->AppearGauge();
    EXPECT_TRUE(timer->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(timer->transform()->localScale().x, 0);
    // Half of the 0.3 second pop; a linear one would be at just 0.5 here.
    StepTo(0.15);
    EXPECT_GT(timer->transform()->localScale().x, 0.5f) << "out-back rushes ahead";
    StepTo(0.3);
    EXPECT_FLOAT_EQ(timer->transform()->localScale().x, 1);
}

TEST_F(GaugeTimerTest, TheBarRunsDownOverItsTimeThenTheGaugeShrinksAwayAndCallsBack) {
    std::vector<double> calledAt;
    timer->StartAni(5, NoteTime(calledAt));
    // The bar takes 5 seconds and the shrinking another 0.3, so the gauge is gone at 5.3.
    struct Step {
        const char* name;
        double at;
        bool barAtZero;
        // A negative scale asks only for something below 1. In-back first swells a little before
        // it shrinks, so that row lies close to the end, at 5.28.
        float scale;
    } steps[] = {
        {"running", 2.5, false, 1}, {"just before the end", 4.95, false, 1},
        {"run down", 5, true, 1},   {"shrinking", 5.28, true, -1},
        {"gone", 5.3, true, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        StepTo(s.at);
        EXPECT_EQ(std::abs(red->localPosition().x) < 1e-5f, s.barAtZero) << red->localPosition().x;
        if (s.scale >= 0)
            EXPECT_NEAR(timer->transform()->localScale().x, s.scale, 1e-5);
        else
            EXPECT_LT(timer->transform()->localScale().x, 1);
    }
    // One call, at 5.3 and not at 5: the callback waits for the shrinking, not just for the bar.
    EXPECT_TRUE(StageTesting::AtTimes(calledAt, {5.3}));
    EXPECT_TRUE(timer->gameObject()->activeSelf()) << "stays on at scale 0";
    // Only x is moved; the bar keeps its height.
    EXPECT_FLOAT_EQ(red->localPosition().y, 0);
}

}  // namespace
