// The plunger pushed by drags: the share of each drag toward the goal, and the arrival.
#include "treatments/cold/ColdStage02Syringe.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "modules/input/InputManager.h"
#include "modules/input/UserInput.h"
#include "stage/common/StageTest.h"

namespace {

using Engine::Vector3;
using Engine::Headless::HeadlessInput;
using Tovix::Module::Input::UserInput;
using Tovix::Module::Sound::ESoundType;

// Builds a plunger one unit to the right of its goal, with a real touch target, so a push shows as
// local x falling from 1 toward 0. The parent is left where it was created, which lets the tests
// use the same numbers for world and local positions.
class ColdStage02SyringeTest : public StageTesting::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        UseTable({Row(ESoundType::Effect, ColdStage02Syringe::INJECT_KEY, 0.1)});
        Engine::GameObject* arm = Engine::GameObject::Create("Syringe");
        Engine::GameObject* go = Engine::GameObject::Create("Plunger", arm->transform());
        go->transform()->SetLocalPosition(Vector3(1, 0, 0));
        go->AddComponent<Engine::BoxCollider2D>()->size = Engine::Vector2(1, 1);
        touch = go->AddComponent<UserInput>();
        touch->useClick = true;
        touch->useDrag = true;
        // The plunger moves itself; the pointer only tells it which way the child pushes.
        touch->allowXAxis = false;
        touch->allowYAxis = false;
        plunger = go->AddComponent<ColdStage02Syringe>();
        plunger->goalPos = Vector3(0, 0, 0);
    }
    // The count grows through a whole test, so a case compares it with the count taken before its
    // own drag.
    int Injects() const { return static_cast<int>(StartsOf(ColdStage02Syringe::INJECT_KEY).size()); }

    UserInput* touch = nullptr;
    ColdStage02Syringe* plunger = nullptr;
};

// The four drags are equally long and differ only in angle. The step is speed times the cosine:
// 0.02 at 0 degrees, 0.02 * 0.5 = 0.01 at 60. At 90 and 180 degrees the share is not above zero,
// so Move returns before both the sound and the step.
TEST_F(ColdStage02SyringeTest, EachDragPushesByItsShareTowardTheGoal) {
    struct Case {
        const char* name;
        float angle;  // of the drag, in degrees from the goal's direction
        float step;
        bool sounds;
    } cases[] = {
        {"straight toward the goal", 0, 0.02f, true},
        {"at 60 degrees", 60, 0.01f, true},
        {"across at 90 degrees", 90, 0, false},
        {"straight away", 180, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the steps of earlier cases would add up.
        plunger->transform()->SetLocalPosition(Vector3(1, 0, 0));
        const int before = Injects();
        // The goal lies toward -x; screen pixels point the same way.
        const float a = c.angle * 3.14159265f / 180;
        // At 0 degrees the pointer goes from x = 500 to 460; at 60 degrees it goes to 480 and
        // about 334.6.
        plunger->SetDistance(Vector3(500, 300, 0), Vector3(500 - 40 * std::cos(a), 300 + 40 * std::sin(a), 0));
        StepFrames(1);
        EXPECT_NEAR(plunger->transform()->localPosition().x, 1 - c.step, 1e-5);
        // The step follows the line to the goal, not the pointer, so the sideways part of the drag
        // leaves y alone.
        EXPECT_NEAR(plunger->transform()->localPosition().y, 0, 1e-6);
        EXPECT_EQ(Injects() - before, c.sounds ? 1 : 0);
    }
}

TEST_F(ColdStage02SyringeTest, ArrivalIsReportedOnceOnTheNextDragAndEndsTheTouch) {
    // Steps this long cover the unit to the goal in two pushes, 1 to 0.5 to 0, where the default
    // 0.02 would need fifty.
    plunger->speed = 0.5f;
    int arrived = 0;
    plunger->callback = Engine::Action<>::Unowned([&] { ++arrived; });
    Vector3 last;
    // The listeners play the owner's part: keep the pointer on the press, then pass the kept and
    // the current position on each drag. World positions serve as well as pixels, since
    // SetDistance uses only the direction between them.
    touch->onPress.AddListener(Engine::Action<UserInput*>::Unowned(
        [&](UserInput*) { last = Tovix::Module::Input::InputManager::Instance()->GetInputWorldPosition(); }));
    touch->onDrag.AddListener(Engine::Action<UserInput*>::Unowned([&](UserInput*) {
        const Vector3 now = Tovix::Module::Input::InputManager::Instance()->GetInputWorldPosition();
        plunger->SetDistance(last, now);
        last = now;
    }));
    int releases = 0;
    touch->onRelease.AddListener(Engine::Action<UserInput*>::Unowned([&](UserInput*) { ++releases; }));

    // Two pushes of 0.5 bring it onto the goal; the third drag event notices the arrival.
    HeadlessInput::PressWorld(Vector3(1, 0, 0));
    // The fourth move and the release come after the arrival has switched the touch off, so they
    // show that nothing more is reported.
    for (float x : {0.9f, 0.8f, 0.7f, 0.6f}) HeadlessInput::MoveWorld(Vector3(x, 0, 0));
    HeadlessInput::ReleaseWorld(Vector3(0.6f, 0, 0));
    StepFrames(HeadlessInput::queuedFrames());
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(plunger->transform()->localPosition(), plunger->goalPos);
    EXPECT_EQ(Injects(), 2);
    EXPECT_EQ(releases, 0) << "the arrival ended the grab";

    // A second full grab at the plunger's new place. Were its touch still on, the drag would
    // report the arrival again and the release would be counted.
    HeadlessInput::PressWorld(plunger->transform()->position());
    HeadlessInput::MoveWorld(Vector3(-0.5f, 0, 0));
    HeadlessInput::ReleaseWorld(Vector3(-0.5f, 0, 0));
    StepFrames(HeadlessInput::queuedFrames());
    EXPECT_EQ(arrived, 1) << "the plunger takes no more touches";
    EXPECT_EQ(releases, 0);
}

// Owners that have not built a guide or set a callback yet, and a pointer that did not move.
TEST_F(ColdStage02SyringeTest, NoGuideNoCallbackAndAStillPointerDoNothingAmiss) {
    // `seq` has not been built yet, so the rewind and the kill act on an empty sequence.
    plunger->StopGuide();
    StepTo(5);
    EXPECT_EQ(plunger->transform()->localPosition(), Vector3(1, 0, 0)) << "no guide to stop";

    // Equal points give a zero direction and so a share of 0.
    plunger->SetDistance(Vector3(500, 300, 0), Vector3(500, 300, 0));
    StepFrames(1);
    EXPECT_EQ(plunger->transform()->localPosition(), Vector3(1, 0, 0)) << "a drag of no length pushes nothing";
    EXPECT_EQ(Injects(), 0);

    // Arriving with no callback still snaps it onto the goal and ends its touches.
    plunger->transform()->SetLocalPosition(Vector3(0.005f, 0, 0));
    // 0.005 lies within the arrival distance of 0.01, so even a straight push counts as the
    // arrival and not as a step. The snap and the end of touch happen inside this call, so no
    // frame has to pass before the checks.
    plunger->SetDistance(Vector3(500, 300, 0), Vector3(460, 300, 0));
    EXPECT_EQ(plunger->transform()->localPosition(), plunger->goalPos);
    EXPECT_FALSE(touch->Interactable());
    EXPECT_EQ(Injects(), 0) << "the arrival is no push";
}

// Released after a push: the guide comes back, first after its four-second wait.
TEST_F(ColdStage02SyringeTest, AReleaseRebuildsTheGuideThatWaitsFourSecondsFirst) {
    plunger->SetFirstGaudiAni({});
    // By 2 s the first nudge, 0.8 s long, is over and the loop is still waiting, so the plunger is
    // at rest when the guide is stopped.
    StepTo(2);
    plunger->StopGuide();
    plunger->SetGaudiAni();
    const double released = Now();
    StepTo(released + 3.9);
    EXPECT_NEAR(plunger->transform()->localPosition().x, 1, 1e-5) << "still waiting";
    // The first leg of the nudge takes 0.2 s, so 4.2 s finds the plunger farthest out, 0.1 to the
    // left. The nudge ends at 4.8 s, well before the check at 6 s.
    StepTo(released + 4.2);
    EXPECT_NEAR(plunger->transform()->localPosition().x, 0.9f, 1e-3) << "nudging";
    StepTo(released + 6);
    EXPECT_NEAR(plunger->transform()->localPosition().x, 1, 1e-5);
}

// The first nudge is farthest out at 0.2 and 0.6 s and ends at 0.8 s. Each pass of the loop is 4 s
// of waiting plus 0.8 s of nudging, so its nudges begin at 4 and 8.8 s, and the second is first
// farthest out at 9.0 s.
TEST_F(ColdStage02SyringeTest, TheGuideNudgesOnceAndThenAfterEveryFourSecondWait) {
    std::vector<double> nudged;
    plunger->SetFirstGaudiAni(NoteTime(nudged));
    struct Case {
        const char* name;
        double at;
        float x;
    } cases[] = {
        {"first nudge out", 0.2, 0.9f}, {"back", 0.4, 1},     {"out again", 0.6, 0.9f},  {"rest", 2, 1},
        {"guide nudges", 4.2, 0.9f},    {"rest again", 6, 1}, {"next guide", 9.0, 0.9f},
    };
    for (const Case& c : cases) {
        StepTo(c.at);
        EXPECT_NEAR(plunger->transform()->localPosition().x, c.x, 1e-4) << c.name;
    }
    // The callback belongs to the first nudge alone: the guide has nudged since, and still just
    // one time is noted.
    EXPECT_TRUE(StageTesting::AtTimes(nudged, {0.8}));
    StepTo(8.85);
    // This stop falls within a nudge, so killing the sequence without the rewind would leave the
    // plunger off its place.
    plunger->StopGuide();
    EXPECT_NEAR(plunger->transform()->localPosition().x, 1, 1e-5) << "stopping puts it back where it stood";
    StepTo(14);
    EXPECT_NEAR(plunger->transform()->localPosition().x, 1, 1e-5);
}

}  // namespace
