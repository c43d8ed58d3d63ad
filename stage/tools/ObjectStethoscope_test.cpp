// The shared listening step: the stethoscope taken from the hand, three placements of its chest
// piece in a random order, each with its gauge and effect, and the step's single completion.
#include "stage/tools/ObjectStethoscope.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "stage/common/Common.h"
#include "stage/tools/EffectManager.h"
#include "stage/tools/PropsTest.h"
#include "treatments/cold/ColdStage02Gauge.h"

namespace {

using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;
using StageTesting::AtTimes;
using Tovix::Module::Input::UserInput;

// Bindings as the scene makes them: the stethoscope's press, the chest piece's three events.
class StethoscopeTest : public StageTesting::PropsTest {
protected:
    // Adds the step's own sounds to the base rows, effects of 0.3 s and narrations of 1 s. Both
    // doctors' lines are included, since one test looks for each of them.
    std::vector<Tovix::Module::Sound::SoundSource> Sounds() const override {
        using Tovix::Module::Sound::ESoundType;
        auto rows = PropsTest::Sounds();
        for (const char* key :
             {ObjectStethoscope::GUIDE_KEY, ObjectStethoscope::SELECT_KEY, ObjectStethoscope::LISTEN_KEY,
              ObjectStethoscope::PUT_KEY, ObjectStethoscope::DISAPPEAR_KEY})
            rows.push_back(Row(ESoundType::Effect, key, 0.3));
        for (const char* key : {"narr_hospital_027_sample", "narr_hospital_028_sample"})
            rows.push_back(Row(ESoundType::Narration, key, 1));
        return rows;
    }

    // Builds the step in the shape its code counts on: the chest piece as third child, a holder of
    // three hidden points for each of two patient columns, and a gauge that starts hidden.
    void SetUp() override {
        PropsTest::SetUp();
        Common::stageName = "sample";
        MakeEffects();
        GameObject* stepObject = GameObject::Create("Stethoscope");
        step = stepObject->AddComponent<ObjectStethoscope>();
        step->hand = MakeHand();
        stethoscope = MakeTouchable("Stethoscope", Vector3(0, -9, 0), stepObject->transform());
        // The chest piece is the third child.
        GameObject::Create("Tube", stethoscope->transform());
        GameObject::Create("Ears", stethoscope->transform());
        piece = MakeTouchable("ChestPiece", Vector3(0.5f, -9, 0), stethoscope->transform(), 11);
        step->stethoscope = stethoscope->transform();
        step->stethPos = GameObject::Create("StethRest")->transform();
        step->stethPos->SetPosition(Vector3(-4, -1, 0));
        step->stethoscopePos = GameObject::Create("PieceRest")->transform();
        step->stethoscopePos->SetPosition(Vector3(-2, 1, 0));
        for (int column = 0; column < 2; ++column) {
            Transform* holder = GameObject::Create("Points" + std::to_string(column))->transform();
            for (int i = 0; i < 3; ++i) {
                // The points lie at x 2, 3 and 4, well apart from the chest piece's resting place
                // at x -2.
                Engine::BoxCollider2D* point = MakeTarget("Point" + std::to_string(i), Vector3(2 + i, 1, 0));
                point->transform()->SetParent(holder);
                point->gameObject()->SetActive(false);
            }
            step->hitPoints.emplace_back(holder);
        }
        GameObject* gaugeObject = GameObject::Create("ListeningGauge");
        auto* gauge = gaugeObject->AddComponent<ColdStage02Gauge>();
        gauge->red = GameObject::Create("Red", gaugeObject->transform())->transform();
        gaugeObject->SetActive(false);
        step->gauge = gauge;

        Bind(stethoscope, step, &ObjectStethoscope::OnClickStethoscope);
        Bind(piece, step, &ObjectStethoscope::OnClickButton, &ObjectStethoscope::OnDragButton,
             &ObjectStethoscope::OnReleaseButton);
    }

    // Effect 2 is the one the listening plays.
    void MakeEffects() {
        GameObject* go = GameObject::Create("EffectManager");
        // Inactive while the list is filled, so the manager first becomes active with its effects
        // in place.
        go->SetActive(false);
        effects = go->AddComponent<EffectManager>();
        auto sparkle = Engine::Resources::Load<Engine::Prefab>("Prefabs/Effects/Sparkle");
        ASSERT_TRUE(sparkle);
        // Three entries, because the step plays index 2; one prefab serves for all of them.
        effects->effects = {sparkle, sparkle, sparkle};
        go->SetActive(true);
    }
    bool EffectTwoPlaying() const {
        // The manager's child at an effect's index holds that effect's instances, and an active
        // one means it is playing.
        Transform* pool = effects->transform()->GetChild(ObjectStethoscope::EFFECT);
        for (Transform* instance : pool->children())
            if (instance->gameObject()->activeSelf()) return true;
        return false;
    }
    Transform* Points() const { return step->hitPoints[Common::patiIndex].Get(); }
    // The first active point of the current patient's column, or null when all are hidden.
    Transform* Shown() const {
        for (Transform* p : Points()->children())
            if (p->gameObject()->activeSelf()) return p;
        return nullptr;
    }
    // Takes the stethoscope and waits for the chest piece to rest on its bob.
    void TakeStethoscope() {
        // The rise ends at 1 and touch comes on after the one-shot pulse, so by 2 a tap counts.
        // The further second below covers the 0.8 s take.
        StepTo(2);
        Tap(stethoscope->transform());
        StepTo(Now() + 1);
    }

    EffectManager* effects = nullptr;
    ObjectStethoscope* step = nullptr;
    UserInput* stethoscope = nullptr;
    UserInput* piece = nullptr;
    std::vector<double> done;
};

TEST_F(StethoscopeTest, TheDoctorsNarrationLineAndPictureSet) {
    struct Case {
        const char* name;
        int doc;
        const char* line;
    } cases[] = {{"doctor 0", 0, "narr_hospital_027_sample"}, {"doctor 1", 1, "narr_hospital_028_sample"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Set before Init, which works out the narration key when it is called.
        Common::docIndex = c.doc;
        step->hand->Init(c.doc);
        step->Init(0, {});
        StepFrames(2);
        EXPECT_EQ(StartsOf(c.line).size(), 1u);
        EXPECT_TRUE(step->hand->hands[c.doc]->activeSelf());
        EXPECT_FALSE(step->hand->hands[1 - c.doc]->activeSelf());
    }
}

// Taps once too early and once in time, then checks the state right after the press and again when
// the 0.8 s take has ended.
TEST_F(StethoscopeTest, TakingItLowersTheHandAndReadiesTheChestPiece) {
    step->Init(0, NoteTime(done));
    // The hand is up at 1 but the pulse is still running, so the first tap must do nothing.
    StepTo(1.5);
    Tap(stethoscope->transform());
    EXPECT_EQ(StartsOf(ObjectStethoscope::SELECT_KEY).size(), 0u) << "untouchable until the one-shot pulse ends";
    StepTo(2);
    Tap(stethoscope->transform());
    const double taken = Now();
    EXPECT_EQ(StartsOf(ObjectStethoscope::SELECT_KEY).size(), 1u);
    EXPECT_EQ(StartsOf(ObjectHand::DISAPPEAR_KEY).size(), 1u);
    // Neither part answers to touch during the move: the stethoscope has just been switched off
    // and the chest piece is not yet on.
    EXPECT_FALSE(stethoscope->Interactable());
    EXPECT_FALSE(piece->Interactable());
    StepTo(taken + 0.8);
    EXPECT_EQ(stethoscope->transform()->position(), Vector3(-4, -1, 0));
    // Its bob starts as the move ends.
    EXPECT_NEAR(piece->transform()->localPosition().x, -1.8f, 1e-4);
    EXPECT_NEAR(piece->transform()->localPosition().y, 2.7f, 1e-2);
    EXPECT_TRUE(piece->Interactable());
    EXPECT_EQ(StartsOf(ObjectStethoscope::GUIDE_KEY).size(), 1u) << "the guide ended with the take";
}

// Plays all three placements through simulated presses and drags, noting when each listening
// should start, then checks that the points differed and that the callback ran once, after the
// exit.
TEST_F(StethoscopeTest, OnlyThePointShownByThePressCanBeHitAndThreeListeningsCompleteOnce) {
    // A fixed seed makes the shuffled order the same on every run.
    Engine::Random::InitState(7);
    // Uses the second column, so a step that ignored patiIndex would show a point that Shown does
    // not find.
    Common::patiIndex = 1;
    step->Init(0, NoteTime(done));
    TakeStethoscope();
    std::vector<Transform*> order;
    std::vector<double> listenedAt;
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE("placement " + std::to_string(n));
        // Press the chest piece without moving: the next point appears.
        Engine::Headless::HeadlessInput::PressWorld(piece->transform()->position());
        StepFrames(1);
        Transform* point = Shown();
        ASSERT_NE(point, nullptr);
        // Compared with randIndex as Init left it, so the check holds for whatever order the
        // shuffle gave.
        EXPECT_EQ(point, Points()->GetChild(step->randIndex[n]));
        order.push_back(point);
        // Over the points already used (hidden now) first, then onto the shown one.
        for (Transform* used : order)
            if (used != point) Engine::Headless::HeadlessInput::MoveWorld(used->position());
        // Lets the queued moves play out before the check; on the first placement there is no used
        // point to pass over.
        StepFrames(Engine::Headless::HeadlessInput::queuedFrames());
        EXPECT_TRUE(piece->Interactable()) << "a hidden point is never hit";
        Engine::Headless::HeadlessInput::MoveWorld(point->position());
        Engine::Headless::HeadlessInput::ReleaseWorld(point->position());
        StepFrames(Engine::Headless::HeadlessInput::queuedFrames());
        // The hit switches touch off while the release is still queued behind it.
        EXPECT_FALSE(piece->Interactable());
        EXPECT_FALSE(point->gameObject()->activeSelf());
        // The move and the release take a frame each, so the hit came one frame before now.
        const double hit = Now() - StageTesting::FRAME;
        // The piece needs 0.5 s to settle on the point, and the listening sound and the gauge
        // start then.
        StepTo(hit + 0.5);
        listenedAt.push_back(hit + 0.5);
        // The effect has its own delay, counted from the start of the listening, so nothing shows
        // yet.
        EXPECT_FALSE(EffectTwoPlaying());
        StepTo(hit + 0.5 + 2.3 + 0.05);
        EXPECT_TRUE(EffectTwoPlaying()) << "2.3 s after the listening began";
        // The gauge's pass (2.6 s), then the chest piece goes back in 0.5 s.
        StepTo(hit + 0.5 + 2.6 + 0.6);
        // This is 3.7 s after the hit: 0.5 for settling, 2.6 for the gauge, 0.5 for the return and
        // 0.1 to spare. Even after the third placement the 0.8 s exit is still running, so the
        // step cannot be complete.
        EXPECT_TRUE(done.empty());
    }
    // These three pairs cover all the points, so none was shown twice.
    EXPECT_NE(order[0], order[1]);
    EXPECT_NE(order[1], order[2]);
    EXPECT_NE(order[0], order[2]);
    EXPECT_TRUE(AtTimes(StartsOf(ObjectStethoscope::LISTEN_KEY), listenedAt));
    const double back = Now();
    // The exit began about 0.1 s before this mark and lasts 0.8 s, so one more second sees it
    // finished.
    StepTo(back + 1);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NEAR(stethoscope->transform()->position().y, -12, 1e-3) << "it left downward before completing";
    EXPECT_EQ(StartsOf(ObjectStethoscope::DISAPPEAR_KEY).size(), 1u);
    // Extra time in which a second completion would show up.
    StepTo(back + 5);
    EXPECT_EQ(done.size(), 1u);
}

}  // namespace
