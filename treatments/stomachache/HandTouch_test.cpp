// The doctor's hand feeling the belly, played on the headless clock: three spots in a shuffled
// order, each shown only when the hand is down again after pressing the one before, with the
// doctor's own hand and the patient's wince.
#include "treatments/stomachache/HandTouch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "modules/input/UserInput.h"
#include "stage/common/Common.h"
#include "treatments/stomachache/StomachacheTest.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using StageTesting::AtTimes;
using StageTesting::FRAME;

// Up 1 s, the press animation twice (0.4 s each), down 1 s.
constexpr double ONE_PRESS = 1 + 2 * 0.4 + 1;

// Scene building sits in Make and not in SetUp, because Make reads Common::patiIndex: a test first
// calls Restart for the doctor and patient it wants, then Make.
class HandTouchTest : public StomachacheTesting::StomachacheTest {
protected:
    void Make() {
        MakeEffects();
        patient = MakeFigure(Common::patiIndex, Vector3(3, -2, 0));
        GameObject* go = GameObject::Create("HandTouch");
        touch = go->AddComponent<HandTouch>();
        // One holder per patient column. The spots lie at x 1.5, 3 and 4.5, and 1.5 between
        // centres with boxes 0.8 wide leaves a gap, so a tap can hit only one of them.
        for (int column = 0; column < 2; ++column) {
            GameObject* holder = GameObject::Create("Spots" + std::to_string(column), go->transform());
            for (int i = 0; i < HandTouch::SPOTS; ++i) {
                GameObject* spot = GameObject::Create("Spot" + std::to_string(i), holder->transform());
                spot->transform()->SetPosition(Vector3(1.5f + 1.5f * i, -0.5f - column, 0));
                spot->AddComponent<Engine::BoxCollider2D>()->size = Engine::Vector2(0.8f, 0.8f);
                auto* input = spot->AddComponent<Tovix::Module::Input::UserInput>();
                input->useClick = true;
                Bind<HandTouch>(input, touch, &HandTouch::OnClick);
                // Hidden from the start, so whatever ShownSpots finds was shown by the code under
                // test.
                spot->SetActive(false);
            }
            touch->hitPoints.emplace_back(holder->transform());
        }
        auto* hand = GameObject::Create("DoctorHand")->AddComponent<Engine::SkeletonAnimation>();
        hand->skeletonDataAsset = "Stomachache/doctor_hand";
        hand->dataScale = 0.01f;
        hand->transform()->SetPosition(Vector3(0, -20, 0));
        hand->Initialize(true);
        touch->sk = hand;
    }
    // Searches the holders of both columns, so a spot shown for the patient who is not in play
    // raises the count and fails the test.
    std::vector<Engine::Transform*> ShownSpots() const {
        std::vector<Engine::Transform*> shown;
        for (const auto& holder : touch->hitPoints)
            for (Engine::Transform* spot : holder->children())
                if (spot->gameObject()->activeSelf()) shown.push_back(spot);
        return shown;
    }

    Engine::SkeletonAnimation* patient = nullptr;
    HandTouch* touch = nullptr;
    std::vector<double> done;
};

// Each round checks one spot from tap to hand down again, with all times counted from the tap; the
// checks after the loop look at the three rounds together.
TEST_F(HandTouchTest, ThreeSpotsComeOneAtATimeEachOnlyOnceTheHandIsDownAgain) {
    struct Case {
        const char* name;
        int doc;
        int pati;
        const char* skin;
        const char* rest;
    } cases[] = {
        {"the first doctor feels the small patient", 0, 0, "pemo", "game02_stomachache/idle"},
        {"the second doctor feels tom", 1, 1, "rask", "game02_stomachache/idle_tom_syringe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(c.doc, c.pati);
        // The fixture keeps this list across the cases, and the check for a single end time below
        // needs it empty.
        done.clear();
        Make();
        touch->Init(patient, NoteTime(done));
        EXPECT_EQ(std::string(touch->sk->skeleton().skin()->name), c.skin);
        std::vector<int> order;
        std::vector<double> pressed;
        for (int n = 0; n < HandTouch::SPOTS; ++n) {
            const auto shown = ShownSpots();
            // Has to stop the test on failure, since the next lines read the first entry.
            ASSERT_EQ(shown.size(), 1u) << "spot " << n;
            EXPECT_EQ(shown[0]->parent(), touch->hitPoints[c.pati].Get()) << "a spot of the patient in play";
            order.push_back(shown[0]->GetSiblingIndex());
            // Copied before the tap, because the hand's height is checked against it after the
            // spot is hidden.
            const Vector3 spot = shown[0]->position();
            StepSeconds(0.3);
            Tap(shown[0]);
            pressed.push_back(Now());
            EXPECT_TRUE(ShownSpots().empty()) << "the next spot waits for the hand";
            StepTo(pressed.back() + 1);
            // For a spot of the first column at y -0.5 the hand should stand at -0.5 - 3.1 = -3.6.
            EXPECT_NEAR(touch->sk->transform()->position().y, spot.y + HandTouch::PRESSED, 1e-3);
            EXPECT_EQ(EffectsOn(HandTouch::EFFECT).size(), 1u);
            StepFrames(1);
            EXPECT_EQ(patient->CurrentAnimationName(0), "game02_stomachache/pain");
            // One press takes 1 + 0.8 + 1 = 2.8 s. Three frames before that the patient is already
            // at rest, but the next spot must still be hidden.
            StepTo(pressed.back() + ONE_PRESS - 3 * FRAME);
            EXPECT_TRUE(ShownSpots().empty());
            EXPECT_EQ(patient->CurrentAnimationName(0), c.rest);
            // Three frames past the end, so the next round finds its spot shown, or after the last
            // round the end has been noted.
            StepTo(pressed.back() + ONE_PRESS + 3 * FRAME);
        }
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2})) << "each spot once";
        EXPECT_EQ(touch->hitPointCount, 3);
        ASSERT_EQ(done.size(), 1u);
        EXPECT_NEAR(done[0] - pressed.back(), ONE_PRESS, 3 * FRAME);
        const std::string name = patient->name();
        EXPECT_EQ(StartsOf("stomach_hands_" + name + "_surprise").size(), 3u);
        EXPECT_EQ(StartsOf("stomach_hands_select").size(), 3u);
        // The narration line depends on the doctor: 031 for the first and 032 for the second,
        // started once, on the first frame.
        EXPECT_TRUE(AtTimes(StartsOf(Engine::Format("narr_hospital_{0:D3}_stomachache", 31 + c.doc)), {FRAME}));
        EXPECT_FALSE(MissedASound());
    }
}

// Six fixed seeds make the runs repeatable; the test asks only that they do not all give the same
// order.
TEST_F(HandTouchTest, TheSpotsComeInShuffledOrders) {
    std::vector<std::vector<int32_t>> orders;
    for (int run = 0; run < 6; ++run) {
        Restart();
        Engine::Random::InitState(100 + run);
        Make();
        touch->Init(patient, {});
        // Read straight after Init, so the shuffle has to be done by then.
        orders.push_back(touch->randIndex);
    }
    std::sort(orders.begin(), orders.end());
    // unique drops only equal neighbours, hence the sort before it; what is left are the distinct
    // orders.
    orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
    EXPECT_GT(orders.size(), 1u);
}

}  // namespace
