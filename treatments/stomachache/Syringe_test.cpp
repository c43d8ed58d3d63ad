// The injection as a child plays it: the syringe taken from the hand, the arm's marker shown
// while it is held, the snap at the first touch of the marker, the plunger pushed home, and the
// pull-out that leaves the mark.
#include "treatments/stomachache/Syringe.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/SpriteRenderer.h"
#include "modules/input/UserInput.h"
#include "stage/common/Common.h"
#include "treatments/cold/ColdStage02Syringe.h"
#include "treatments/stomachache/StomachacheTest.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Engine::Headless::HeadlessInput;
using StageTesting::AtTimes;
using StageTesting::FRAME;
using Tovix::Module::Input::UserInput;

// Hand up in 1 s, one guide pulse of 0.8 s.
constexpr double TOUCHABLE_AT = 1.8;
// The plunger's one nudge: four legs of 0.2 s.
constexpr double NUDGE = 0.8;
// The plunger starts here on the body and is pushed home toward -x.
const Vector3 PLUNGER_FROM(0.5f, 0, 0);
const Vector3 PLUNGER_HOME(0.1f, 0, 0);

class SyringeTest : public StomachacheTesting::StomachacheTest {
protected:
    void SetUp() override {
        StomachacheTest::SetUp();
        MakeEffects();
        GameObject* go = GameObject::Create("Syringe");
        syringe = go->AddComponent<Syringe>();
        syringe->hand = MakeHand();
        GameObject* carrier = GameObject::Create("Carrier", go->transform());
        carrier->transform()->SetPosition(Vector3(0, -9, 0));
        body = MakeTouchable("Body", Vector3(0, -9, 0), carrier->transform());
        Bind(body, syringe);
        GameObject* needle = GameObject::Create("Needle", body->transform());
        needle->transform()->SetLocalScale(Vector3(0.5f, 0.5f, 1));
        plunger = MakeTouchable("Plunger", Vector3::zero, body->transform(), 20);
        plunger->transform()->SetLocalPosition(PLUNGER_FROM);
        plunger->transform()->SetLocalScale(Vector3(0.5f, 0.5f, 1));
        plunger->allowXAxis = false;
        plunger->allowYAxis = false;
        stick = plunger->gameObject()->AddComponent<ColdStage02Syringe>();
        stick->goalPos = PLUNGER_HOME;
        stick->speed = 0.05f;
        auto on = [s = syringe](void (Syringe::*handler)()) {
            return Engine::Action<UserInput*>(s, [s, handler](UserInput*) { (s->*handler)(); });
        };
        plunger->onPress.AddListener(on(&Syringe::OnClickStick));
        plunger->onDrag.AddListener(on(&Syringe::OnDragStick));
        plunger->onRelease.AddListener(on(&Syringe::OnReleaseStick));
        syringe->syringe = body->transform();
        syringe->stick = stick;
        GameObject* point = GameObject::Create("Point", go->transform());
        point->transform()->SetPosition(Syringe::SNAP_AT);
        point->AddComponent<Engine::BoxCollider2D>()->size = Engine::Vector2(0.6f, 0.6f);
        point->SetActive(false);
        syringe->point = point->transform();
        syringe->hurt = GameObject::Create("Mark", go->transform())->AddComponent<Engine::SpriteRenderer>();
        syringe->hurt->color.a = 0;
        syringe->Init(nullptr, NoteTime(done));
    }
    Engine::Transform* Body() const { return body->transform(); }
    bool MarkerShown() const { return syringe->point->gameObject()->activeSelf(); }
    // Presses the plunger and pushes it toward home, a move a frame, for `moves` moves or until
    // it is home; the time it got home, or -1.
    double Push(int moves) {
        const Vector3 at = plunger->transform()->position();
        HeadlessInput::PressWorld(at);
        StepFrames(1);
        for (int i = 1; i <= moves; ++i) {
            HeadlessInput::MoveWorld(at - Vector3(0.14f * i, 0, 0));
            StepFrames(1);
            if (!plunger->Interactable()) return Now();
        }
        return -1;
    }

    Syringe* syringe = nullptr;
    UserInput* body = nullptr;
    UserInput* plunger = nullptr;
    ColdStage02Syringe* stick = nullptr;
    std::vector<double> done;
};

TEST_F(SyringeTest, TheMarkerShowsOnlyWhileHeldAndTheFirstTouchOfItSnapsTheSyringeIn) {
    StepTo(TOUCHABLE_AT + 0.1);
    EXPECT_FALSE(MarkerShown());
    // Taken and dropped beside the arm: the marker goes again and the syringe bobs there.
    HeadlessInput::PressWorld(Body()->position());
    StepFrames(1);
    EXPECT_TRUE(MarkerShown());
    EXPECT_FLOAT_EQ(Body()->localScale().x, Syringe::HELD_SCALE);
    EXPECT_FLOAT_EQ(Body()->GetChild(0)->localScale().x, 0.5f);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(Body()->GetChild(0)->localScale().x, 1) << "the needle shows at the first press";
    EXPECT_NEAR(Body()->eulerAngles().z, Syringe::TILT, 1e-3);
    const Vector3 beside(3, 3, 0);
    HeadlessInput::MoveWorld(beside);
    HeadlessInput::ReleaseWorld(beside);
    StepFrames(HeadlessInput::queuedFrames());
    EXPECT_FALSE(MarkerShown());
    StepSeconds(1);
    EXPECT_NEAR(Body()->position().y, beside.y + 0.2f, 0.02f) << "bobbing where it lies";
    // Across the marker and on: the first drag event inside it is the hit, no release follows.
    int releases = 0;
    body->onRelease.AddListener(Engine::Action<UserInput*>::Unowned([&](UserInput*) { ++releases; }));
    HeadlessInput::PressWorld(Body()->position());
    HeadlessInput::MoveWorld(Syringe::SNAP_AT + Vector3(2, 0, 0));
    for (int i = 1; i <= 20; ++i) HeadlessInput::MoveWorld(Syringe::SNAP_AT + Vector3(2 - 0.25f * i, 0, 0));
    HeadlessInput::ReleaseWorld(Syringe::SNAP_AT + Vector3(-3, 0, 0));
    double hit = -1;
    for (int frames = HeadlessInput::queuedFrames(); frames > 0; --frames) {
        StepFrames(1);
        if (hit < 0 && !body->Interactable()) hit = Now();
    }
    ASSERT_GT(hit, 0) << "the syringe never met the marker";
    EXPECT_EQ(releases, 0);
    EXPECT_FALSE(body->Interactable());
    EXPECT_FALSE(MarkerShown());
    StepTo(hit + 0.3 + FRAME);
    EXPECT_NEAR(Body()->position().x, Syringe::SNAP_AT.x, 1e-3);
    EXPECT_NEAR(Body()->position().y, Syringe::SNAP_AT.y, 1e-3);
    EXPECT_NEAR(Body()->localScale().x, Syringe::HELD_SCALE, 1e-3);
    ASSERT_EQ(EffectsOn(Syringe::INSERT_EFFECT).size(), 1u);
    EXPECT_TRUE(AtTimes(StartsOf(Syringe::INSERT_KEY), {hit + 0.3}));
    EXPECT_FALSE(plunger->Interactable()) << "the plunger waits for its first nudge";
    StepTo(hit + 0.3 + NUDGE + 2 * FRAME);
    EXPECT_TRUE(plunger->Interactable());
    EXPECT_EQ(StartsOf(Syringe::SELECT_KEY).size(), 2u);
    EXPECT_FALSE(MissedASound());
}

TEST_F(SyringeTest, ThePlungerIsPushedHomeAndTheSyringeComesOutLeavingTheMark) {
    StepTo(TOUCHABLE_AT + 0.1);
    Drag(Body(), Syringe::SNAP_AT);
    StepTo(Now() + 0.3 + NUDGE + 0.1);
    ASSERT_TRUE(plunger->Interactable());
    // Two short pushes, each let go before home: one drop of effect 10 per press, on its first move.
    for (int press = 1; press <= 2; ++press) {
        Push(2);
        EXPECT_EQ(EffectsOn(Syringe::PUSH_EFFECT).size(), static_cast<size_t>(press));
        HeadlessInput::ReleaseWorld(plunger->transform()->position());
        StepFrames(HeadlessInput::queuedFrames());
        EXPECT_TRUE(stick->seq.IsActive()) << "let go, the plunger's nudge guide runs again";
    }
    EXPECT_GT(plunger->transform()->localPosition().x, PLUNGER_HOME.x + 0.1f);
    const double home = Push(40);
    ASSERT_GT(home, 0);
    ASSERT_FALSE(plunger->Interactable()) << "home: the plunger takes no more touches";
    EXPECT_FALSE(stick->seq.IsActive());
    StepTo(home + 1 - 2 * FRAME);
    EXPECT_TRUE(StartsOf(Syringe::PULL_KEY).empty());
    while (StartsOf(Syringe::DISAPPEAR_KEY).empty() && Now() < home + 3) StepFrames(1);
    EXPECT_NEAR(StartsOf(Syringe::PULL_KEY).at(0) - home, 1, 2 * FRAME);
    EXPECT_NEAR(Now() - home, 1 + 0.5, 2 * FRAME);
    // Out at the pull-out place, where the way off the screen begins.
    EXPECT_NEAR(Body()->position().x, Syringe::PULLED_AT.x, 0.02f);
    EXPECT_NEAR(Body()->position().y, Syringe::PULLED_AT.y, 1e-3);
    EXPECT_NEAR(Body()->eulerAngles().z, 0, 1e-3);
    EXPECT_FLOAT_EQ(syringe->hurt->color.a, 1) << "the mark shows";
    EXPECT_TRUE(done.empty());
    StepTo(home + 1 + 0.5 + 0.8 + 2 * FRAME);
    EXPECT_NEAR(Body()->position().x, Syringe::EXIT_DISTANCE, 1e-3);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NEAR(done[0] - home, 1 + 0.5 + 0.8, 3 * FRAME);
}

}  // namespace
