// The alcohol swab's close-up, played on the headless clock: the mark, the close-up with its
// wandering bacteria and their buzz, and the scrubbing, one bacterium a pointer move at most,
// until the fifth is gone and the close-up shuts.
#include "treatments/stomachache/Alcohol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"
#include "modules/input/UserInput.h"
#include "stage/common/Common.h"
#include "treatments/stomachache/StomachacheTest.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Engine::Headless::HeadlessInput;
using StageTesting::AtTimes;
using StageTesting::FRAME;

// The mark grows 1.5 s and pulses once (0.8 s); the close-up opens in 0.6 s; the hand brings the
// swab in 1 s and its guide pulses once more.
constexpr double POPUP_AT = 1.5 + 0.8;
// Worked out, the close-up starts to open at 2.3 s, is fully open at 2.9 s, and the swab takes a
// press from 4.7 s on.
constexpr double OPENED_AT = POPUP_AT + 0.6;
constexpr double TOUCHABLE_AT = OPENED_AT + 1 + 0.8;

// Builds the close-up's whole scene in code and leaves Init to each test. The callback's times go
// into done, so its size tells how often the step ended and its entries tell when.
class AlcoholTest : public StomachacheTesting::StomachacheTest {
protected:
    void SetUp() override {
        StomachacheTest::SetUp();
        MakeEffects();
        GameObject* go = GameObject::Create("Alcohol");
        alcohol = go->AddComponent<Alcohol>();
        alcohol->hand = MakeHand();
        GameObject* mark = GameObject::Create("Mark", go->transform());
        // Hidden here so that a test can see Init turn it on.
        mark->SetActive(false);
        alcohol->mark = mark->transform();
        GameObject* popup = GameObject::Create("Popup", go->transform());
        // Off the origin, so that local and world positions differ by 2 in x. Wandering in world
        // space would then fail the check on local positions.
        popup->transform()->SetPosition(Vector3(2, 0, 0));
        alcohol->popup = popup->transform();
        // One skin per patient column. Two are enough to see that the column in play is shown and
        // the other is hidden.
        for (int column = 0; column < 2; ++column)
            alcohol->popupThema.emplace_back(
                GameObject::Create("Skin" + std::to_string(column), popup->transform())->transform());
        alcohol->blackImage = GameObject::Create("Dim", go->transform())->AddComponent<Engine::SpriteRenderer>();
        for (int i = 0; i < Alcohol::BACTERIA; ++i) {
            GameObject* from = GameObject::Create("Pos", popup->transform());
            // Start points stand at local x -2, -1, 0, 1 and 2, and each goal lies straight below
            // its start. A walking bacterium therefore keeps its x, which tells its path at any
            // moment of the walk.
            from->transform()->SetLocalPosition(Vector3(-2.0f + i, 1, 0));
            alcohol->pos.emplace_back(from->transform());
            GameObject* to = GameObject::Create("Goal", popup->transform());
            to->transform()->SetLocalPosition(Vector3(-2.0f + i, -1, 0));
            alcohol->goalPos.emplace_back(to->transform());
            // Numbered from 1 with two digits, so i = 0 gives "backteria01". The names matter,
            // because EffectOf picks the effect by them.
            GameObject* bacterium = GameObject::Create(Engine::Format("backteria{0:D2}", i + 1), popup->transform());
            // The collider reaches 0.3 to each side of the centre. The distances used in the
            // scrubbing tests depend on this size.
            bacterium->AddComponent<Engine::BoxCollider2D>()->size = Engine::Vector2(0.6f, 0.6f);
            auto* sk = bacterium->AddComponent<Engine::SkeletonAnimation>();
            // Asset and skin are set before Initialize, which needs them to build the skeleton.
            sk->skeletonDataAsset = "Stomachache/bacteria";
            sk->initialSkinName = "Red";
            sk->Initialize(true);
            alcohol->backterias.emplace_back(bacterium->transform());
        }
        GameObject* swab = GameObject::Create("Swab", go->transform());
        swab->transform()->SetPosition(Vector3(0, -9, 0));
        swab->SetActive(false);
        // Made as the swab's first child, since that is the place where the touch target is
        // expected.
        touch = MakeTouchable("Tip", Vector3(0, -9, 0), swab->transform());
        Bind(touch, alcohol);
        alcohol->alcohol = swab->transform();
    }
    // Kept out of SetUp so that a test can first choose the patient or rename a bacterium.
    void Begin() { alcohol->Init(0, NoteTime(done)); }
    Engine::Transform* Bacterium(int i) const { return alcohol->backterias[i].Get(); }
    // The bacteria stop wandering and stand where a test wants them, inside the close-up.
    void StandStill(const std::vector<Vector3>& at) {
        // The tween has to be killed before the move, or its next frame would pull the bacterium
        // back to its path. The list holds world positions and may have at most five entries, one
        // for each bacterium.
        for (size_t i = 0; i < at.size(); ++i) {
            Engine::Tweens::KillTarget(Bacterium(static_cast<int>(i)));
            Bacterium(static_cast<int>(i))->SetPosition(at[i]);
        }
    }
    int Buzzes() const { return static_cast<int>(StartsOf(Alcohol::BUZZ_KEY).size()); }

    Alcohol* alcohol = nullptr;
    Tovix::Module::Input::UserInput* touch = nullptr;
    std::vector<double> done;
};

TEST_F(AlcoholTest, TheCloseUpOpensByItselfAndTheBacteriaWanderToTheirBuzz) {
    // Must be set before Begin, because the skin is chosen inside Init and checked before a single
    // frame has run.
    Common::patiIndex = 1;
    Begin();
    EXPECT_TRUE(alcohol->mark->gameObject()->activeSelf());
    EXPECT_FALSE(alcohol->popup->gameObject()->activeSelf());
    EXPECT_FALSE(alcohol->popupThema[0]->gameObject()->activeSelf());
    EXPECT_TRUE(alcohol->popupThema[1]->gameObject()->activeSelf()) << "the skin of the patient in play";
    StepTo(OPENED_AT + 0.1);
    EXPECT_TRUE(AtTimes(StartsOf(Alcohol::MARK_KEY), {FRAME}));
    EXPECT_EQ(StartsOf(Alcohol::MARK_GUIDE_KEY).size(), 1u);
    // Steps that follow one another end on frame boundaries, so the times may drift by a few
    // frames.
    EXPECT_NEAR(StartsOf(Alcohol::POPUP_APPEAR_KEY).at(0), POPUP_AT, 3 * FRAME);
    EXPECT_NEAR(alcohol->blackImage->color.a, Alcohol::DIM, 1e-4);
    EXPECT_FALSE(alcohol->mark->gameObject()->activeSelf()) << "the mark goes when the close-up is open";
    // Each bacterium walks back and forth between the two ends of its own path.
    std::vector<float> xs;
    for (int i = 0; i < Alcohol::BACTERIA; ++i) xs.push_back(Bacterium(i)->localPosition().x);
    // Sorted because it doesn't matter which bacterium got which path. Two on the same path would
    // leave a repeated x and a gap, and the comparison would fail.
    std::sort(xs.begin(), xs.end());
    for (int i = 0; i < Alcohol::BACTERIA; ++i) EXPECT_NEAR(xs[i], -2.0f + i, 1e-4);
    // Buzzes come every 4 s from the opening, at 0, 4, 8 and 12 s. Thirteen seconds therefore hold
    // four of them, and first and last are 12 s apart.
    StepTo(OPENED_AT + 13);
    ASSERT_EQ(Buzzes(), 4);
    EXPECT_NEAR(StartsOf(Alcohol::BUZZ_KEY)[0], OPENED_AT, 3 * FRAME);
    EXPECT_NEAR(StartsOf(Alcohol::BUZZ_KEY)[3] - StartsOf(Alcohol::BUZZ_KEY)[0], 12, 3 * FRAME);
    EXPECT_FALSE(MissedASound());
}

TEST_F(AlcoholTest, EachMoveScrubsAtMostOneBacteriumAndTheFifthEndsTheCloseUp) {
    Begin();
    StepTo(TOUCHABLE_AT + 0.2);
    ASSERT_TRUE(touch->Interactable());
    // The three points are 2 apart and the extra one lies 1.5 above c, all farther than a collider
    // reaches. A pointer at one point thus can't touch a bacterium standing at another.
    const Vector3 a(1, 2, 0), b(3, 2, 0), c(5, 2, 0);
    // Bacteria 0 and 1 lie on top of each other.
    StandStill({a, a, b, c, c + Vector3(0, 1.5f, 0)});
    HeadlessInput::PressWorld(touch->transform()->position());
    HeadlessInput::MoveWorld(a);
    // Runs as many frames as the queued input needs, so the checks below see the press and the
    // move handled.
    StepFrames(HeadlessInput::queuedFrames());
    EXPECT_EQ(alcohol->hitPointCount, 1) << "the first in the list only";
    EXPECT_EQ(Bacterium(0)->gameObject()->GetComponent<Engine::SkeletonAnimation>()->CurrentAnimationName(0), "die");
    EXPECT_EQ(EffectsOn(5).size(), 1u) << "backteria01's own effect";
    // A shift of 0.05 stays well inside the 0.3 half width, so it counts as a new move over the
    // same spot. Bacterium 0 is already scrubbed, which leaves bacterium 1 to be hit.
    HeadlessInput::MoveWorld(a + Vector3(0.05f, 0, 0));
    StepFrames(HeadlessInput::queuedFrames());
    EXPECT_EQ(alcohol->hitPointCount, 2) << "the next move takes the one below";
    EXPECT_EQ(EffectsOn(4).size(), 1u);
    // Three moves, each onto one remaining bacterium, take the count from 2 to 5.
    for (const Vector3& to : {b, c, c + Vector3(0, 1.5f, 0)}) HeadlessInput::MoveWorld(to);
    StepFrames(HeadlessInput::queuedFrames());
    // The last queued move scrubs the fifth bacterium, so this moment is the zero point for the
    // times below.
    const double fifth = Now();
    EXPECT_EQ(alcohol->hitPointCount, 5);
    EXPECT_FALSE(touch->Interactable()) << "the grab ends at the fifth";
    EXPECT_EQ(StartsOf(Alcohol::SCRUB_KEY).size(), 5u);
    const int buzzes = Buzzes();
    // The grab is already over, so this late release must not disturb the swab's exit.
    HeadlessInput::ReleaseWorld(c);
    // Looks one frame before and one frame after the 0.8 s of SHRINK, to pin down when the last
    // bacterium hides.
    StepTo(fifth + 0.8 - FRAME);
    EXPECT_TRUE(Bacterium(4)->gameObject()->activeSelf());
    StepTo(fifth + 0.8 + FRAME);
    EXPECT_FALSE(Bacterium(4)->gameObject()->activeSelf()) << "the last one hides when it has shrunk";
    EXPECT_TRUE(Bacterium(0)->gameObject()->activeSelf()) << "the others only shrink";
    EXPECT_FLOAT_EQ(Bacterium(0)->localScale().x, 0);
    // The fifth goes at about 5 s and the next buzz would be due near 6.9 s. Waiting 3 s passes
    // that moment, so an unchanged count shows that the buzz really stopped.
    StepTo(fifth + 3);
    EXPECT_EQ(Buzzes(), buzzes) << "the buzz stopped at the fifth";
    EXPECT_NEAR(touch->transform()->position().x, Alcohol::EXIT_DISTANCE, 1e-3);
    ASSERT_EQ(done.size(), 1u);
    // The shrinking takes 0.8 s, the closing sound follows 0.8 s later, and shutting takes 0.6 s,
    // which puts the callback 2.2 s after the fifth.
    EXPECT_NEAR(done[0] - fifth, 0.8 + 0.8 + 0.6, 3 * FRAME);
    EXPECT_NEAR(StartsOf(Alcohol::POPUP_DISAPPEAR_KEY).at(0) - fifth, 0.8 + 0.8, 3 * FRAME);
    EXPECT_FLOAT_EQ(alcohol->popup->localScale().x, 0);
}

TEST_F(AlcoholTest, EveryBacteriumHasItsEffectByNameAndAnUnknownNameStillCounts) {
    struct Case {
        const char* name;
        int effect;
    } cases[] = {
        {"backteria01", 5}, {"backteria02", 4}, {"backteria03", 8},
        {"backteria04", 6}, {"backteria05", 7}, {"germ", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(Alcohol::EffectOf(c.name), c.effect) << c.name;

    // Bacterium 2 would otherwise play effect 8. Renamed, it has none, yet its scrub must still
    // count and play "die".
    Bacterium(2)->gameObject()->SetName("germ");
    Begin();
    StepTo(TOUCHABLE_AT + 0.2);
    // The other four are parked 5 to the left of the target point, so the drag's end can hit only
    // the renamed one.
    StandStill({Vector3(-4, 3, 0), Vector3(-4, 3, 0), Vector3(1, 2, 0), Vector3(-4, 3, 0), Vector3(-4, 3, 0)});
    Drag(touch->transform(), Vector3(1, 2, 0));
    EXPECT_EQ(alcohol->hitPointCount, 1);
    EXPECT_EQ(Bacterium(2)->gameObject()->GetComponent<Engine::SkeletonAnimation>()->CurrentAnimationName(0), "die");
    // Goes through every effect index, so that a wrong effect played in place of none is noticed
    // too.
    for (int effect = 0; effect < EFFECTS; ++effect) EXPECT_TRUE(EffectsOn(effect).empty()) << effect;
}

}  // namespace
