// Tap markers: the guide sound on every beat of their animation, the delayed start of the
// looping one, the repeating one-shot of the other, and how both rest when switched off.
#include "stage/tools/TouchPoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics2d/Collider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/TrackEntry.h"
#include "stage/tools/GuideSceneTest.h"
#include "stage/tools/TouchPointDelay.h"

namespace {

using StageTesting::FRAME;

class TouchPointTest : public StageTesting::GuideSceneTest {
protected:
    // The marker switched on at the current time, as a stage shows it.
    Engine::GameObject* Show(const std::string& name) {
        Engine::GameObject* marker = Object(name);
        marker->SetActive(true);
        shownAt = Now();
        return marker;
    }
    // Beats are seen in whole frames: the marker's first frame comes one frame after it is shown.
    static ::testing::AssertionResult NearTimes(const std::vector<double>& got, const std::vector<double>& want) {
        bool same = got.size() == want.size();
        for (size_t i = 0; same && i < got.size(); ++i) same = std::abs(got[i] - want[i]) <= 1.5 * FRAME;
        if (same) return ::testing::AssertionSuccess();
        return StageTesting::AtTimes(got, want);
    }
    std::vector<double> After(const std::vector<double>& times) const {
        std::vector<double> out;
        for (double t : times) out.push_back(shownAt + t);
        return out;
    }
    double shownAt = 0;
};

TEST_F(TouchPointTest, TheLoopingMarkerStartsAfterItsDelayAndSoundsOnEveryBeat) {
    Engine::GameObject* marker = Show("TapMarker");
    auto* collider = marker->GetComponent<Engine::Collider2D>();
    EXPECT_FALSE(collider->enabled()) << "touchable from its first frame on";
    StepFrames(1);
    EXPECT_TRUE(collider->enabled());
    StepTo(shownAt + 5);
    // A 1 s "idle" beating half way (and blinking, silently, a quarter in), looping from 2 s on.
    EXPECT_TRUE(NearTimes(StartsOf("cold_temperature_guide"), After({2.5, 3.5, 4.5})));
}

TEST_F(TouchPointTest, TheRepeatingMarkerPlaysItsOneShotEveryDelaySeconds) {
    Show("BeatMarker");
    StepTo(shownAt + 13);
    EXPECT_TRUE(NearTimes(StartsOf("virus_touch_guide"), After({0.5, 4.5, 8.5, 12.5})));
    EXPECT_TRUE(StartsOf("cold_temperature_guide").empty());
}

TEST_F(TouchPointTest, SwitchedOffMarkersRestLoopingIdleWithoutDelay) {
    for (const char* name : {"TapMarker", "BeatMarker"}) {
        SCOPED_TRACE(name);
        Engine::GameObject* marker = Show(name);
        StepTo(shownAt + 0.2);
        marker->SetActive(false);
        auto* sk = marker->GetComponent<Engine::SkeletonAnimation>();
        Engine::TrackEntryPtr current = sk->GetCurrent(0);
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(sk->CurrentAnimationName(0), TouchPoint::IDLE);
        EXPECT_TRUE(current->loop);
        EXPECT_EQ(current->delay, 0);
        EXPECT_EQ(current->trackTime, 0);
    }
}

}  // namespace
