/*
 * Checks the clocks by stepping virtual frames of 1/60 s and comparing readings with values worked
 * out by hand, exactly where no rounding may build up.
 */
#include <cstdlib>

#include "engine/core/Time.h"
#include "engine/testing/EngineTest.h"

namespace Engine {
namespace {

class TimeTest : public Testing::EngineTest {};

TEST_F(TimeTest, SixtyStepsAreExactlyOneSecond) {
    StepFrames(60);
    EXPECT_EQ(Time::timeAsDouble(), 1.0);
    EXPECT_EQ(Time::unscaledTimeAsDouble(), 1.0);
    EXPECT_EQ(Time::frameCount(), 60);
    StepFrames(3540);
    EXPECT_EQ(Time::timeAsDouble(), 60.0) << "computed from the count, never summed";
}

TEST_F(TimeTest, TimeScaleScalesGameTimeOnly) {
    StepFrames(60);
    Time::SetTimeScale(0.5f);
    StepFrames(60);
    // One second at full speed plus one at half speed: 1 + 0.5. The first second is not rescaled.
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 1.5);
    EXPECT_DOUBLE_EQ(Time::unscaledTimeAsDouble(), 2.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 60);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60);
}

TEST_F(TimeTest, StepsAreCappedAtATenthOfASecond) {
    // The 0.4 s above the cap is dropped from real time as well as game time.
    Time::AdvanceFrame(0.5);  // a hitch of half a second
    EXPECT_DOUBLE_EQ(Time::unscaledDeltaTimeAsDouble(), 0.1);
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 0.1);
}

TEST_F(TimeTest, StopwatchReadsTheVirtualRealClock) {
    Stopwatch sw;
    sw.Start();
    StepFrames(60);
    EXPECT_EQ(sw.ElapsedMilliseconds(), 1000);
    sw.Stop();
    StepFrames(30);
    EXPECT_EQ(sw.ElapsedMilliseconds(), 1000);
}

TEST_F(TimeTest, VirtualWallClockAdvancesWithRealTime) {
    Time::SetVirtualWallClock(1'700'000'000'000);
    // 90 frames make 1500 ms; UnixSeconds cuts off the half second.
    StepFrames(90);
    EXPECT_EQ(Time::UnixMilliseconds(), 1'700'000'001'500);
    EXPECT_EQ(Time::UnixSeconds(), 1'700'000'001);
}

TEST_F(TimeTest, LocalTimeFollowsTheTimeZone) {
    setenv("TZ", "Asia/Seoul", 1);
    tzset();
    const LocalDateTime t = Time::ToLocal(0);
    EXPECT_EQ(t.year, 1970);
    EXPECT_EQ(t.hour, 9);
    // TZ belongs to the whole process, so UTC stays in force after this test.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(Time::ToLocal(0).hour, 0);
}

}  // namespace
}  // namespace Engine
