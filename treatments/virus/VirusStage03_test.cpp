// The search in the dish, in the cure's scene: the dish steered by the direction buttons until it
// is found, then the focus knob turned clockwise to bring the viruses into focus.
#include "treatments/virus/VirusStage03.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/RawImage.h"
#include "stage/common/Common.h"
#include "stage/framework/StageManager.h"
#include "treatments/virus/VirusSceneTest.h"

namespace {

using Engine::Vector3;
using Engine::Headless::HeadlessInput;
using StageTesting::AtTimes;
using VirusTesting::FRAME;

constexpr const char* DISH = "VirusStage03/MicroscopeView/Dish";
constexpr const char* KNOB = "VirusStage03/KnobParent/Knob";
constexpr const char* LAYERS = "VirusStage03/MicroscopeView/Dish/Layers";

// Each test begins in stage 3 with the dish at a random place, so tests that steer it first put it
// somewhere known.
class VirusStage03Test : public VirusTesting::VirusSceneTest {
protected:
    void SetUp() override {
        VirusSceneTest::SetUp();
        Begin(3);
    }
    VirusStage03* Stage() { return Part<VirusStage03>("VirusStage03"); }
    Vector3 Button(const char* name) { return Where(std::string("VirusStage03/Buttons/") + name); }
    // Holds a direction button for `frames` frames of gliding.
    void Hold(const char* name, int frames) {
        // The whole gesture is queued first and plays only as the frames are stepped, one after
        // the other.
        HeadlessInput::PressWorld(Button(name));
        HeadlessInput::Idle(frames);
        HeadlessInput::ReleaseWorld(Button(name));
        StepFrames(HeadlessInput::queuedFrames());
    }
    // Moves the dish without touching its speed, and by itself does not get it found: that takes a
    // glide.
    void PutDish(const Vector3& at) { At(DISH)->SetPosition(at); }
    // Found at once: the dish beside the middle, nudged.
    void Find() {
        // Starts 1.10 from the centre, just outside the finding distance. Five frames of the held
        // button lift it by about 0.14, which brings it to 0.97.
        PutDish(Vector3(0.1f, -1.1f, 0));
        Hold("2", 5);
        // Covers the snap of 0.3 s and the knob's pop of 0.8 s, so the knob has its full size when
        // a test presses it.
        StepSeconds(1.2);
        ASSERT_FALSE(Stage()->first);
    }
    // A point on the circle of `radius` round the knob, `degrees` from its right.
    Vector3 OnKnob(float degrees, float radius = 0.5f) {
        const float a = degrees * 3.14159265f / 180;
        return Where(KNOB) + Vector3(radius * std::cos(a), radius * std::sin(a), 0);
    }
    float Alpha() { return Part<Engine::RawImage>("VirusStage03/Canvas/Picture")->color.a; }
};

TEST_F(VirusStage03Test, TheDishStartsOutOfViewAndTheKindOfVirusIsKeptForTheCure) {
    const Vector3 start = Where(DISH);
    EXPECT_NEAR(start.magnitude(), VirusStage03::START_DISTANCE, 1e-4);
    // A start beyond the limits would be pulled in by the first glide, and the dish would jump.
    EXPECT_LE(std::abs(start.x), VirusStage03::LIMIT_X);
    EXPECT_LE(std::abs(start.y), VirusStage03::LIMIT_Y);
    // Compares the whole list, so the draw must have added exactly one entry.
    EXPECT_EQ(Common::tempList, std::vector<int32_t>{Stage()->randBacteria});
    EXPECT_TRUE(Object("VirusStage03/MicroscopeView")->activeSelf());
    // The viruses come up one a frame, so three need three frames; the fourth is to spare.
    StepFrames(4);
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject* virus =
            Object("VirusStage03/MicroscopeView/Dish/Bacteria/Slot" + std::to_string(i) + "/Virus");
        EXPECT_TRUE(virus->activeSelf()) << "virus " << i;
        EXPECT_EQ(virus->GetComponent<Engine::SkeletonAnimation>()->CurrentAnimationName(0), "idle");
    }
    // Longer than the picture's fade of 0.5 s, so the alpha has settled.
    StepSeconds(1);
    EXPECT_NEAR(Alpha(), VirusStage03::BLURRED_ALPHA, 1e-4) << "the blurred picture";
}

TEST_F(VirusStage03Test, TheDishIsFoundOnlyWhileItMovesAndOnlyWithinOneOfTheMiddle) {
    // The first dish lies 0.58 from the centre, well inside the circle, yet stays unfound because
    // nothing moves it. The second rises by up to 0.076 a frame, about 4.9 units in 70 frames,
    // where some 3 are enough. The third crosses the middle at a height of 1.5, so it stays
    // outside the circle all the way to the right limit.
    struct Case {
        const char* name;
        Vector3 from;
        const char* button;
        int frames;
        bool found;
    } cases[] = {
        {"at rest beside the middle", Vector3(0.5f, 0.3f, 0), nullptr, 30, false},
        {"held up from below the middle", Vector3(0.3f, -4, 0), "2", 70, true},
        {"gliding past the middle outside the circle", Vector3(-6, 1.5f, 0), "3", 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A find cannot be undone within a scene, and the sound starts are counted for each case,
        // so every case begins afresh.
        TearDown();
        SetUp();
        PutDish(c.from);
        if (c.button) {
            Hold(c.button, c.frames);
        } else {
            StepFrames(c.frames);
        }
        // Leaves time for the glide after the let-go, the snap and the knob's pop, so the checks
        // see the final state.
        StepSeconds(2);
        EXPECT_EQ(!Stage()->first, c.found);
        EXPECT_EQ(StartsOf(VirusStage03::FIND_KEY).size(), c.found ? 1u : 0u);
        if (c.found) {
            EXPECT_EQ(Where(DISH), Vector3::zero) << "snapped to the middle";
            EXPECT_TRUE(Object("VirusStage03/KnobParent")->activeSelf());
            EXPECT_FLOAT_EQ(At("VirusStage03/KnobParent")->localScale().x, 1);
        }
    }
}

TEST_F(VirusStage03Test, AHeldButtonSettlesTheDishAtItsTopSpeed) {
    // Far to the left and 4 up: a second of gliding covers about 4 units, so the dish meets
    // neither the right limit nor the circle round the middle while it is measured.
    PutDish(Vector3(-7.5f, 4, 0));
    HeadlessInput::PressWorld(Button("3"));
    // After 60 frames the speed is within 0.0003 of its top, closer than the check below asks. The
    // button stays down for the measured frame too.
    HeadlessInput::Idle(60);
    StepFrames(HeadlessInput::queuedFrames());
    const float x = Where(DISH).x;
    StepFrames(1);
    // speed x 0.85 / 0.15 units a second.
    EXPECT_NEAR((Where(DISH).x - x) / FRAME, Stage()->speed * 0.85f / 0.15f, 1e-3);
    EXPECT_FALSE(StartsOf(VirusStage03::MOVE_KEY).empty());
    Release(Button("3"));
    // Some 38 frames of friction are enough; this gives 180.
    StepSeconds(3);
    EXPECT_LT(std::abs(Stage()->speedX), VirusStage03::MOVING) << "friction stops it";
}

TEST_F(VirusStage03Test, OnlyUnbrokenClockwiseMovesTurnTheKnob) {
    Find();
    // The rows are one continued story, each starting from the state the last one left. The sum
    // goes to 20 with the move from 90 to 70, stays there for the 45 degrees to 25, and gains 30
    // at 40 because that is measured from 70. The new press at 30 then adds 20 at 10, which makes
    // 70.
    struct Gesture {
        const char* name;
        bool press;
        float degrees;  // where the pointer goes on the knob's circle
        bool release;
        float turned;  // the knob's whole turn afterwards
    } gestures[] = {
        {"a press at the top", true, 90, false, 0},
        {"20 degrees clockwise", false, 70, false, 20},
        {"a jerk of 45 degrees does nothing", false, 25, false, 20},
        {"measured from the last counted direction", false, 40, false, 50},
        {"back anticlockwise ends the turn", false, 50, false, 50},
        {"clockwise again turns nothing until the next press", false, 30, true, 50},
        {"a new press", true, 30, false, 50},
        {"20 degrees clockwise", false, 10, false, 70},
    };
    // Taken after the dish has snapped to the middle and before any turn, as the starting point
    // for the last check: after 70 of 360 degrees, about 0.81 of this distance must remain.
    const Vector3 layer1 = Where(std::string(LAYERS) + "/Layer1");
    for (const Gesture& g : gestures) {
        if (g.press) {
            // The press lands nearer the knob's middle than the moves; only the direction counts.
            HeadlessInput::PressWorld(OnKnob(g.degrees, 0.3f));
        } else {
            HeadlessInput::MoveWorld(OnKnob(g.degrees));
        }
        if (g.release) HeadlessInput::ReleaseWorld(OnKnob(g.degrees));
        // Played out gesture by gesture, so that each check sees the effect of its own row.
        StepFrames(HeadlessInput::queuedFrames());
        EXPECT_NEAR(Stage()->sumAngle, g.turned, 1e-2) << g.name;
        // The knob turns to minus the sum, which reads back between 0 and 360: a turn of 50 gives
        // 310. The fmod brings the 360 of an unturned knob to 0.
        EXPECT_NEAR(At(KNOB)->eulerAngles().z, std::fmod(360 - g.turned, 360.0f), 1e-2) << g.name;
        EXPECT_NEAR(Alpha(), 0.6f + 0.4f * g.turned / 360, 1e-4) << g.name;
    }
    // Layer 1 still converges from its start.
    EXPECT_LT(Vector3::Distance(Where(std::string(LAYERS) + "/Layer1"), layer1 * (1 - 70.0f / 360)), 1e-3);
}

TEST_F(VirusStage03Test, ALetGoBeforeTheFocusRestartsTheGuideAndTheFullTurnLeadsToTheCure) {
    Find();
    // Used only in the failure message.
    const double shown = Now();
    HeadlessInput::PressWorld(OnKnob(90, 0.3f));
    HeadlessInput::MoveWorld(OnKnob(70));
    HeadlessInput::ReleaseWorld(OnKnob(70));
    StepFrames(HeadlessInput::queuedFrames());
    const double released = Now();
    // The guide that Find set waiting is ended by the press, so the only start expected is the one
    // counted from the let-go.
    StepTo(released + 4.5);
    EXPECT_TRUE(AtTimes(StartsOf(VirusStage03::KNOB_GUIDE_KEY), {released + 4}))
        << "the guide shown at " << shown << " starts again 4 s after the let-go";
    // The rest of the turn, 20 degrees a move.
    HeadlessInput::PressWorld(OnKnob(70, 0.3f));
    // Seventeen moves of 20 degrees make 340, and with the 20 kept from the first press that is
    // the full turn. The pointer ends at -270, the top of the knob again.
    for (int k = 1; k <= 17; ++k) HeadlessInput::MoveWorld(OnKnob(70 - 20.0f * k));
    HeadlessInput::ReleaseWorld(OnKnob(70 - 20.0f * 17));
    StepFrames(HeadlessInput::queuedFrames());
    // Stays -1 when the sound did not start; the assertion then ends the test before times are
    // measured from it.
    const double focused = StartsOf(VirusStage03::FOCUSED_KEY).empty() ? -1 : StartsOf(VirusStage03::FOCUSED_KEY)[0];
    ASSERT_GT(focused, 0);
    EXPECT_NEAR(Stage()->sumAngle, 360, 1e-2);
    EXPECT_NEAR(Alpha(), 1, 1e-4);
    EXPECT_TRUE(At("EffectManager")->GetChild(VirusStage03::FOCUS_EFFECT)->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(Where(std::string(LAYERS) + "/Layer0"), Vector3::zero);
    EXPECT_EQ(Where(std::string(LAYERS) + "/Layer1"), Vector3::zero);
    // The drawn tint: the skeleton is built by now, its start field no longer counts.
    EXPECT_FLOAT_EQ(
        Part<Engine::SkeletonAnimation>("VirusStage03/MicroscopeView/Dish/Bacteria/Slot0/Virus")->skeleton().color.a,
        1);
    // Long enough for the fade to the next stage and also for a guide set off by the last release,
    // which would sound about 4 s after it.
    StepTo(focused + 6);
    EXPECT_TRUE(AtTimes(StartsOf(VirusStage03::KNOB_GUIDE_KEY), {released + 4}))
        << "the turn that focuses ends the press: no let-go, no guide";
    EXPECT_TRUE(AtTimes({StageAt(4)}, {focused + VirusStage03::FOCUSED_AFTER + StageManager::FADE_IN}));
    EXPECT_FALSE(Object("VirusStage03/MicroscopeView")->activeSelf()) << "hidden while the screen was white";
}

}  // namespace
