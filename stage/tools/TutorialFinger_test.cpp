// The finger that demonstrates a drag along a path: what the child sees at each moment of the
// demonstration, and stopping it.
#include "stage/tools/TutorialFinger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/path/BezierPath.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "stage/tools/GuideSceneTest.h"

namespace {

using Engine::Vector3;
using StageTesting::FRAME;

// Looks up the finger, its renderer and trail, and the route once for each test. Expected
// positions are taken from the route itself rather than written as coordinates, so the tests do
// not depend on where the scene places it.
class TutorialFingerTest : public StageTesting::GuideSceneTest {
protected:
    void SetUp() override {
        GuideSceneTest::SetUp();
        finger = Part<TutorialFinger>("Finger");
        render = Part<Engine::SpriteRenderer>("Finger");
        trail = Part<Engine::TrailRenderer>("Finger");
        path = Part<Engine::BezierPath>("Route");
        StepFrames(1);  // the finger's first frame hides it
    }
    // Samples with the finger's own resolution, so it gets the same point that SetFingerPosition
    // asks for.
    Vector3 OnPath(float fraction) const { return path->GetPointAtFraction(fraction, TutorialFinger::PATH_RESOLUTION); }
    float FromPath(float fraction) const {
        return Vector3::Distance(finger->transform()->position(), OnPath(fraction));
    }

    TutorialFinger* finger = nullptr;
    Engine::SpriteRenderer* render = nullptr;
    Engine::TrailRenderer* trail = nullptr;
    Engine::BezierPath* path = nullptr;
};

TEST_F(TutorialFingerTest, FirstFrameHidesTheFingerAsTransparentWhiteWithoutTrail) {
    EXPECT_EQ(render->color, Engine::Color(1, 1, 1, 0));
    EXPECT_FALSE(trail->enabled());
}

// Checks the timeline of a 2 s slide with a 1 s back delay: fade in from 0, press at 0.3, slide
// from 0.6 to 2.6, lift at 2.9, fade out from 3.2, trail off at 3.5, callback at 4.5.
TEST_F(TutorialFingerTest, TheDemonstrationFadesInPressesSlidesLiftsFadesOutAndCallsBack) {
    std::vector<double> done;
    const double t0 = Now();
    finger->PlayFingerMove(2, NoteTime(done), 1);
    // Outside the 0 to 1 range of real fractions, so it cannot be mistaken for one.
    constexpr float MOVING = -1;  // on its way: checked against the frame count below
    struct Moment {
        const char* name;
        double at;  // after the call
        int sprite;
        // A range, because a fade is caught part way; equal bounds demand a settled alpha.
        float alphaLow, alphaHigh;
        bool trailOn;
        float fraction;
    } moments[] = {
        {"fading in at the start", 0.15, TutorialFinger::LIFTED, 0.5f, 0.9f, false, 0},
        {"pressed, still at the start", 0.45, TutorialFinger::PRESSED, 1, 1, false, 0},
        {"sliding, trail on", 1.6, TutorialFinger::PRESSED, 1, 1, true, MOVING},
        {"held at the end", 2.7, TutorialFinger::PRESSED, 1, 1, true, 1},
        {"lifted at the end", 3.0, TutorialFinger::LIFTED, 1, 1, true, 1},
        {"fading out", 3.35, TutorialFinger::LIFTED, 0.05f, 0.95f, true, 1},
        {"gone, trail off", 3.6, TutorialFinger::LIFTED, 0, 0, false, 1},
        {"waiting out the back delay", 4.4, TutorialFinger::LIFTED, 0, 0, false, 1},
    };
    // The moments must stay in rising order, since they all step through the same running
    // demonstration.
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        StepTo(t0 + m.at);
        EXPECT_EQ(render->sprite, finger->sprites[m.sprite]);
        EXPECT_GE(render->color.a, m.alphaLow - 1e-5f);
        EXPECT_LE(render->color.a, m.alphaHigh + 1e-5f);
        EXPECT_EQ(trail->enabled(), m.trailOn);
        // The slide adds each frame's time, the one that ended the wait included.
        const float fraction = m.fraction == MOVING ? static_cast<float>((m.at - 0.6 + FRAME) / 2) : m.fraction;
        // At 1.6 s the slide has run for 1 s of its 2, so the finger is half a frame's time past
        // fraction 0.5.
        EXPECT_LT(FromPath(fraction), 1e-3f);
        // The callback must not come early, not even during the back delay.
        EXPECT_TRUE(done.empty());
    }
    StepTo(t0 + 5);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NEAR(done[0] - t0, 0.3 + 0.3 + 2 + 0.3 + 0.3 + 0.3 + 1, 2 * FRAME);
}

// At half speed the 2 s slide takes 4 real seconds while the pauses keep their length, so the
// callback is due at 0.6 + 4 + 0.9 + 1 = 6.5 s.
TEST_F(TutorialFingerTest, PausesCountRealSecondsAndTheSlideGameTime) {
    Engine::Time::SetTimeScale(0.5f);
    std::vector<double> done;
    const double t0 = Now();
    finger->PlayFingerMove(2, NoteTime(done), 1);
    StepTo(t0 + 0.6 + 2);
    EXPECT_TRUE(trail->enabled());
    // Two real seconds into the slide, one game second has passed, which is half of the path plus
    // the extra frame.
    EXPECT_LT(FromPath(static_cast<float>((2 + FRAME) * 0.5 / 2)), 1e-3f) << "half way in 2 s of 4";
    StepTo(t0 + 8);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NEAR(done[0] - t0, 0.6 + 2 / 0.5 + 0.9 + 1, 2 * FRAME);
}

TEST_F(TutorialFingerTest, StoppingLeavesTheFingerAsItIsAndSparesAnEarlierDemonstration) {
    std::vector<double> first, second;
    const double t0 = Now();
    finger->PlayFingerMove(2, NoteTime(first), 0);
    StepTo(t0 + 0.1);
    // Replaces the stored handle while the first demonstration is still fading in, so the stop
    // below reaches only this second one.
    finger->PlayFingerMove(2, NoteTime(second), 0);
    StepTo(t0 + 1.5);
    finger->StopFingerMove();
    const Vector3 where = finger->transform()->position();
    StepTo(t0 + 1.6);
    // The first slide runs from 0.6 to 2.6 s, so it is still moving the finger at this point.
    EXPECT_NE(finger->transform()->position(), where) << "the first one slides on";
    StepTo(t0 + 6);
    // The first demonstration ends at about 3.5 s and calls back once; the stopped one never does.
    EXPECT_EQ(first.size(), 1u);
    EXPECT_TRUE(second.empty());

    // Alone, a stopped demonstration freezes everything.
    const double t1 = Now();
    finger->PlayFingerMove(2, NoteTime(second), 0);
    // Stops 0.9 s into the slide, when the finger is pressed, opaque and trailing; the checks
    // below expect that state to last.
    StepTo(t1 + 1.5);
    finger->StopFingerMove();
    const Vector3 frozen = finger->transform()->position();
    StepTo(t1 + 6);
    EXPECT_EQ(finger->transform()->position(), frozen);
    EXPECT_EQ(render->sprite, finger->sprites[TutorialFinger::PRESSED]);
    EXPECT_FLOAT_EQ(render->color.a, 1);
    EXPECT_TRUE(trail->enabled());
    EXPECT_TRUE(second.empty());
    finger->StopFingerMove();  // nothing left to stop
}

// SetFingerPosition passes the ratio on unchanged, so it is the path lookup that holds -0.5 to the
// start and 1.5 to the end.
TEST_F(TutorialFingerTest, PositionsOffThePathAreHeldToItsEnds) {
    struct Case {
        const char* name;
        float ratio;
        float fraction;
    } cases[] = {
        {"before the start", -0.5f, 0}, {"the start", 0, 0}, {"a third", 1.0f / 3, 1.0f / 3}, {"the end", 1, 1},
        {"past the end", 1.5f, 1},
    };
    for (const Case& c : cases) {
        finger->SetFingerPosition(c.ratio);
        EXPECT_LT(FromPath(c.fraction), 1e-5f) << c.name;
    }
    // The cases above compare the finger with the path only, so these two lines tie the path's
    // ends to the scene objects that mark them.
    EXPECT_LT(Vector3::Distance(OnPath(1), At("Route/To")->position()), 1e-4f);
    EXPECT_LT(Vector3::Distance(OnPath(0), At("Route/From")->position()), 1e-4f);
}

}  // namespace
