// A tool step as a child plays it: brought by the hand, guided, pressed, dragged and dropped on
// or beside the patient's target, on the headless clock with scripted pointer input.
#include "stage/tools/ToolStep.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "stage/common/Common.h"
#include "stage/tools/PropsTest.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using StageTesting::AtTimes;

// Sets up one ToolStep with patient column 0 in play and a target for each of two columns. The
// tests steer the clock by hand and read results from the logged sound starts, the tool's
// transform and the completion times in `done`.
class ToolStepTest : public StageTesting::PropsTest {
protected:
    // Hand up at 1 s, one guide pulse to 1.8 s; the looping pulses then peak at 6.0, 10.8 ...
    static constexpr double TOUCHABLE_AT = 1.8;
    // The single pulse ends at 1.8 s and the loop waits 4 s, so its pulse starts at 5.8 s and
    // peaks 0.2 s later. The next peak comes 4.8 s on, after the rest of the 0.8 s pulse and
    // another wait.
    static constexpr double LOOP_PEAK_AT = 6.0;
    const Vector3 TARGET_AT{3, 1, 0};

    void SetUp() override {
        PropsTest::SetUp();
        Common::stageName = "sample";
        Common::patiIndex = 0;
        hand = MakeHand();
        patient = MakePatient(Vector3(3, 0, 0));
        // The second target lies six units from the first, well clear of the drops around
        // TARGET_AT.
        targets = {MakeTarget("Mouth0", TARGET_AT), MakeTarget("Mouth1", Vector3(-3, 1, 0))};
        GameObject* stepObject = GameObject::Create("Thermometer");
        touch = MakeTouchable("Tool", Vector3(0, -9, 0), stepObject->transform());
        step = stepObject->AddComponent<ToolStep>();
        step->hand = hand;
        step->tool = touch->transform();
        // The order matters: the position in `hitPoints` is the patient column.
        for (auto* t : targets) step->hitPoints.emplace_back(t);
        step->narration = 25;
        step->guideKey = "tool_guide";
        step->selectKey = "tool_select";
        step->hitKey = "tool_hit";
        step->disappearKey = "tool_disappear";
        step->idleAnimation = "idle";
        Bind(touch, step);
    }
    // `done` gets an entry per completion, so its size shows whether the step finished, and how
    // often.
    void Begin() { step->Init(patient, NoteTime(done)); }
    Engine::Transform* Tool() const { return touch->transform(); }
    // OnClick plays the select sound before anything else, which makes its starts a count of the
    // presses that reached the step.
    int Taken() const { return static_cast<int>(StartsOf("tool_select").size()); }

    ObjectHand* hand = nullptr;
    Engine::SkeletonAnimation* patient = nullptr;
    std::vector<Engine::BoxCollider2D*> targets;
    Tovix::Module::Input::UserInput* touch = nullptr;
    ToolStep* step = nullptr;
    std::vector<double> done;
};

TEST_F(ToolStepTest, TheToolCannotBeTakenBeforeItsOneShotGuideHasPulsed) {
    Begin();
    struct Case {
        const char* name;
        double at;
        int taken;
        int handDowns;
    } cases[] = {
        {"while the hand rises", 0.5, 0, 0},
        {"during the one-shot pulse", 1.4, 0, 0},
        {"once the pulse is over", 2.0, 1, 1},
        {"a second press does not lower the hand again", 3.5, 2, 1},
    };
    // The cases share one running clock, so the expected counts add up: the presses at 0.5 s and
    // 1.4 s come before touch is switched on at 1.8 s and leave both at zero. The tap at 2.0 s
    // lands away from the target and misses, which keeps the tool touchable for the one at 3.5 s.
    for (const Case& c : cases) {
        StepTo(c.at);
        Tap(Tool());
        EXPECT_EQ(Taken(), c.taken) << c.name;
        EXPECT_EQ(StartsOf(ObjectHand::DISAPPEAR_KEY).size(), static_cast<size_t>(c.handDowns)) << c.name;
    }
    EXPECT_TRUE(AtTimes(StartsOf("tool_guide"), {HAND_TIME + StageTesting::FRAME}))
        << "the first press ended the looping guide before its first pulse";
    EXPECT_TRUE(AtTimes(StartsOf("narr_hospital_025_sample"), {StageTesting::FRAME}));
    EXPECT_TRUE(targets[0]->gameObject()->activeSelf());
    EXPECT_FALSE(targets[1]->gameObject()->activeSelf()) << "only the target of the patient in play";
}

TEST_F(ToolStepTest, TheFirstPressHoldsTheToolAtItsHeldSizeEvenInTheMiddleOfAPulse) {
    struct Case {
        const char* name;
        double pressAt;
    } cases[] = {
        {"between pulses", 3.0},
        {"at the peak of a looping pulse", LOOP_PEAK_AT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest builds the fixture once per test, so each case rebuilds it by hand to get a fresh
        // scene. The last one built is left for gtest's own TearDown.
        TearDown();
        SetUp();
        Begin();
        // Stops one frame short, so that the press is handled in the frame that reaches `pressAt`.
        StepTo(c.pressAt - StageTesting::FRAME);
        Engine::Headless::HeadlessInput::PressWorld(Tool()->position());
        StepFrames(1);
        EXPECT_FLOAT_EQ(Tool()->localScale().x, step->heldScale);
        // Six seconds reach past a pulse the loop would still have made: to 9 s, past the peak at
        // 6.0, in the first case, and to 12 s, past 10.8, in the second.
        StepTo(c.pressAt + 6);
        EXPECT_FLOAT_EQ(Tool()->localScale().x, step->heldScale) << "no guide pulses the held tool";
        // One sound from the single pulse, and one more if the press comes after the loop's first
        // pulse began at 5.8 s.
        EXPECT_LE(StartsOf("tool_guide").size(), 2u);
        Engine::Headless::HeadlessInput::ReleaseWorld(Tool()->position());
        StepFrames(1);
    }
}

TEST_F(ToolStepTest, ADropAHairOutsideTheTargetMissesAndBobsWhereItLies) {
    // The target's box reaches 0.5 either side of its centre; edges belong to it.
    constexpr float HAIR = 0.01f;
    // The target's centre is at x = 3 and its right edge at 3.5, so the edge case drops at 3.4975
    // and the miss beside it at 3.51.
    struct Case {
        const char* name;
        Vector3 drop;
        bool hit;
    } cases[] = {
        {"on the centre", TARGET_AT, true},
        {"on the right edge", TARGET_AT + Vector3(0.5f - HAIR / 4, 0, 0), true},
        {"a hair right of it", TARGET_AT + Vector3(0.5f + HAIR, 0, 0), false},
        {"a hair below it", TARGET_AT - Vector3(0, 0.5f + HAIR, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Begin();
        StepTo(TOUCHABLE_AT + 0.1);
        Drag(Tool(), c.drop);
        const double dropped = Now();
        const Vector3 at = Tool()->position();
        // The drop must land within 0.001 of the planned point, finer than the 0.0025 that keeps
        // the edge case inside, or the case would test the wrong side.
        ASSERT_NEAR(at.x, c.drop.x, 1e-3);
        ASSERT_NEAR(at.y, c.drop.y, 1e-3);
        if (c.hit) {
            StepTo(dropped + 0.3);
            EXPECT_EQ(Tool()->position(), TARGET_AT) << "flown onto the target";
            // Hit switches touch off before the flight, so the landed tool cannot be picked up
            // again.
            EXPECT_FALSE(touch->Interactable());
            continue;
        }
        EXPECT_FLOAT_EQ(Tool()->localScale().x, step->restScale);
        EXPECT_EQ(patient->CurrentAnimationName(0), "idle");
        StepTo(dropped + 1);
        EXPECT_NEAR(Tool()->position().y, at.y + 0.2f, 1e-3) << "up by 0.2 in a second";
        EXPECT_NEAR(Tool()->position().x, at.x, 1e-5);
        StepTo(dropped + 2);
        EXPECT_NEAR(Tool()->position().y, at.y, 1e-3) << "and back";
        // A miss ends nothing: the tool can be pressed again and the callback has not run.
        EXPECT_TRUE(touch->Interactable());
        EXPECT_TRUE(done.empty());
    }
}

TEST_F(ToolStepTest, AHitPlaysThenTheToolLeavesAndTheStepCompletesOnce) {
    Begin();
    StepTo(TOUCHABLE_AT + 0.1);
    Drag(Tool(), TARGET_AT);
    const double hit = Now();
    // Presses on the flying and leaving tool reach nothing.
    StepTo(hit + 0.6);
    // At 0.6 s the tool has landed and waits for its exit at 1.3 s; the single take counted at the
    // end shows that this tap was ignored.
    Tap(Tool());
    // Well past the completion due at 2.1 s, so that a second one would show up in `done`.
    StepTo(hit + 4);
    EXPECT_TRUE(AtTimes(StartsOf("tool_hit"), {hit + 0.3}));
    EXPECT_TRUE(AtTimes(StartsOf("tool_disappear"), {hit + 0.3 + ToolStep::LEAVE_DELAY}));
    EXPECT_TRUE(AtTimes(done, {hit + 0.3 + ToolStep::LEAVE_DELAY + 0.8}));
    EXPECT_NEAR(Tool()->position().x, step->exitDistance, 1e-4);
    EXPECT_EQ(Taken(), 1);
}

TEST_F(ToolStepTest, AToolThatActsOnContactHitsDuringTheDragWithNoReleaseAfter) {
    step->testDuringDrag = true;
    int releases = 0;
    // Listens on the input itself, so a release is counted even if the step would ignore it.
    touch->onRelease.AddListener(Engine::Action<Tovix::Module::Input::UserInput*>::Unowned([&](auto*) { ++releases; }));
    Begin();
    StepTo(TOUCHABLE_AT + 0.1);
    // Through the target and beyond: the first drag event inside it takes the hit.
    Drag(Tool(), TARGET_AT + Vector3(3, 0, 0), 8);
    // The hit switched touch off in mid-drag, so letting go raises no release event and OnRelease
    // does not run.
    EXPECT_EQ(releases, 0);
    // Just over the 0.3 s of the flight, and before the exit that starts a second after landing.
    StepTo(Now() + 0.35);
    EXPECT_EQ(Tool()->position(), TARGET_AT);
    StepTo(Now() + 3);
    EXPECT_EQ(done.size(), 1u);
}

TEST_F(ToolStepTest, HidingTheStepPutsAPulsingToolBackAndEndsItsGuide) {
    Begin();
    StepTo(LOOP_PEAK_AT);
    // Makes sure the tool really is enlarged, or the size check after hiding would prove nothing.
    ASSERT_NEAR(Tool()->localScale().x, 1.1f, 1e-3);
    // No press happens here, so Take plays no part: hiding the step must itself restore the size
    // and stop the loop.
    step->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(Tool()->localScale().x, 1);
    const size_t pulses = StartsOf("tool_guide").size();
    // Runs to 16 s, past the peaks due at 10.8 s and 15.6 s, so a surviving loop would have added
    // guide sounds.
    StepTo(LOOP_PEAK_AT + 10);
    EXPECT_EQ(StartsOf("tool_guide").size(), pulses);
}

}  // namespace
