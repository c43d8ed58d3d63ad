// Cold stage 2 played by a child's touches: the stethoscope, the alcohol close-up, the injection
// and the band.
#include "treatments/cold/ColdStage02.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"
#include "treatments/cold/ColdStage02Syringe.h"
#include "treatments/cold/ColdWardTest.h"

namespace {

using ColdTesting::ColdWardTest;
using ColdTesting::Touchable;
using Engine::GameObject;
using Engine::Vector3;
using StageTesting::AtTimes;

constexpr const char* STETHOSCOPE = "Stage02/Hand/Stethoscope";
constexpr const char* CHEST_PIECE = "Stage02/Hand/Stethoscope/cure_stethoscope_button";
constexpr const char* SWAB = "Stage02/Hand/Alcohol";
constexpr const char* SYRINGE = "Stage02/Hand/Syringe";
constexpr const char* PLUNGER = "Stage02/Hand/Syringe/cure_syringe_stick";
constexpr const char* BAND = "Stage02/Hand/Band";
constexpr const char* SPOT = "Stage02/Targets/Injection/Spot";
constexpr const char* BAND_SPOT = "Stage02/Targets/BandSpot";
const Vector3 ASIDE(-4.5f, 2.2f, 0);

class ColdStage02Test : public ColdWardTest {
protected:
    // The tools leave the hand when first pressed, so they are found once at the start.
    void Begin(int doctor = 0, int pati = 0) {
        Start(2, doctor, pati);
        stethoscope = Object(STETHOSCOPE);
        chest = Object(CHEST_PIECE);
        swab = Object(SWAB);
        syringe = Object(SYRINGE);
        plunger = Object(PLUNGER);
        band = Object(BAND);
    }
    GameObject* stethoscope = nullptr;
    GameObject* chest = nullptr;
    GameObject* swab = nullptr;
    GameObject* syringe = nullptr;
    GameObject* plunger = nullptr;
    GameObject* band = nullptr;

    ColdStage02* Stage() const { return Object("Stage02")->GetComponent<ColdStage02>(); }
    std::string Points() const { return "Stage02/Targets/ListenPoints/" + PatientName(); }
    std::vector<Vector3> AllPoints() const {
        std::vector<Vector3> out;
        for (int k = 0; k < 3; ++k) out.push_back(Where(Points() + "/Point" + std::to_string(k)));
        return out;
    }
    // The shown listening points of the patient's group.
    std::vector<int> ShownPoints() const {
        std::vector<int> shown;
        for (int k = 0; k < 3; ++k)
            if (Shown(Points() + "/Point" + std::to_string(k))) shown.push_back(k);
        return shown;
    }
    GameObject* Bacterium(int i) const {
        return Object("Stage02/AlcoholPopup/Panel/backteria0" + std::to_string(i + 1));
    }
    int Wiped() const {
        int n = 0;
        for (int i = 0; i < 5; ++i) n += !Bacterium(i)->GetComponent<Engine::Collider2D>()->enabled();
        return n;
    }
    void TakeStethoscope() {
        ASSERT_TRUE(WaitTouchable(stethoscope));
        Tap(stethoscope);
        ASSERT_TRUE(WaitTouchable(chest));
    }
    // Listens at the shown point by sweeping the chest piece over all three; true when it counted.
    void ListenOnce() {
        ASSERT_TRUE(WaitTouchable(chest));
        std::vector<Vector3> sweep;
        for (const Vector3& p : AllPoints()) {
            const std::vector<Vector3> leg = Path(chest, p, 3);
            sweep.insert(sweep.end(), leg.begin(), leg.end());
        }
        Drag(chest, sweep);
    }
    void ListenAll() {
        TakeStethoscope();
        for (int k = 0; k < 3; ++k) ListenOnce();
        ASSERT_TRUE(StepUntil([this] { return steps.size() == 2; }, 6, "the alcohol close-up"));
    }
    // The swab over every lane's middle, one bacterium a drag event.
    void WipeAll() {
        ASSERT_TRUE(WaitTouchable(swab));
        std::vector<Vector3> sweep;
        for (int i = 0; i < 5; ++i) {
            const Vector3 a = Where("Stage02/AlcoholPopup/Panel/Start" + std::to_string(i));
            const Vector3 b = Where("Stage02/AlcoholPopup/Panel/End" + std::to_string(i));
            sweep.push_back((a + b) * 0.5f);
        }
        Drag(swab, sweep);
        ASSERT_TRUE(StepUntil([this] { return steps.size() == 3; }, 5, "the injection"));
    }
    void SyringeOnArm() {
        ASSERT_TRUE(WaitTouchable(syringe));
        Drag(syringe, Path(syringe, Where(SPOT)));
        ASSERT_TRUE(WaitTouchable(plunger));
    }
    // Pushes of the plunger toward its goal, `moves` drag events of one press.
    void Push(int moves) {
        const Vector3 from = plunger->transform()->position();
        std::vector<Vector3> pushes;
        for (int i = 1; i <= moves; ++i) pushes.push_back(from + Vector3(-0.04f, -0.04f, 0) * static_cast<float>(i));
        DragFrom(from, pushes);
    }
};

TEST_F(ColdStage02Test, TheStethoscopeListensAtTheThreePointsOneAtATimeInAShuffledOrder) {
    Begin(0, 1);
    TakeStethoscope();
    const std::vector<int> order = Stage()->randIndex;
    EXPECT_EQ(std::set<int>(order.begin(), order.end()), (std::set<int>{0, 1, 2}));
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(WaitTouchable(chest));
        if (k == 0) {
            // A drop away from the shown point hides the group until the next press.
            Drag(chest, Path(chest, ASIDE));
            EXPECT_FALSE(Shown(Points()));
            StepTo(Now() + 0.3);
        }
        const size_t heard = StartsOf("cold_stethoscope").size();
        Press(chest);
        EXPECT_EQ(ShownPoints(), std::vector<int>{order[k]}) << "only the next point of the shuffled order";
        Release();
        ListenOnce();
        EXPECT_TRUE(ShownPoints().empty());
        EXPECT_FALSE(Touchable(chest)) << "it settles on the point by itself";
        ASSERT_TRUE(StepUntil([&] { return StartsOf("cold_stethoscope").size() == heard + 1; }, 1, "the listening"));
        const double listened = StartsOf("cold_stethoscope").back();
        EXPECT_TRUE(Shown("Stage02/ListeningGauge"));
        StepTo(listened + 2.25);
        EXPECT_FALSE(EffectPlaying(18));
        StepTo(listened + 2.35);
        EXPECT_TRUE(EffectPlaying(18)) << "2.3 s after the gauge came up";
        // The gauge's 2.6 s pass, then back to its rest in 0.5 s.
        ASSERT_TRUE(StepUntil([&] { return StartsOf("cold_stethoscope_put").size() == static_cast<size_t>(k + 1); }, 1,
                              "the gauge's end"));
        EXPECT_TRUE(AtTimes({StartsOf("cold_stethoscope_put").back()}, {listened + 2.6}));
        EXPECT_FALSE(Shown("Stage02/ListeningGauge"));
    }
    ASSERT_TRUE(StepUntil([this] { return steps.size() == 2; }, 6, "the alcohol close-up"));
    EXPECT_LT(stethoscope->transform()->position().y, -11.9f) << "the stethoscope left downward";
    EXPECT_TRUE(AtTimes({steps[1].at}, {StartsOf("cold_stethoscope_disappear").back() + 0.8}));
}

TEST_F(ColdStage02Test, TheSwabWipesOneBacteriumADragEventAndNoneTwice) {
    Begin();
    ListenAll();
    // The sign, the popup and the hand bring the swab; the bacteria giggle every 4 s meanwhile.
    ASSERT_TRUE(WaitTouchable(swab));
    const double open = StartsOf("cold_needle_virus").front();
    // Two bacteria on one spot: one drag event takes one of them.
    for (int i : {0, 1}) {
        Engine::Tweens::KillTarget(Bacterium(i)->transform());
        Bacterium(i)->transform()->SetPosition(Vector3(-1, 1.5f, 0));
    }
    const Vector3 spot(-1, 1.5f, 0);
    DragFrom(swab->transform()->position(), {spot});
    EXPECT_EQ(Wiped(), 1);
    EXPECT_EQ(StartsOf("cold_swap").size(), 1u);
    // The wiped one is out of the game: over the same spot again only the other one goes.
    DragFrom(swab->transform()->position(), {spot + Vector3(0.01f, 0, 0), spot + Vector3(0.02f, 0, 0)});
    EXPECT_EQ(Wiped(), 2);
    auto* wipedLook = Bacterium(0)->GetComponent<Engine::SkeletonAnimation>();
    EXPECT_EQ(wipedLook->CurrentAnimationName(0), "die");
    StepTo(Now() + 1);
    EXPECT_NEAR(Bacterium(0)->transform()->localScale().x, 0, 1e-3) << "shrunk away";

    StepTo(open + 4.5);
    std::vector<Vector3> sweep;
    for (int i = 0; i < 5; ++i) {
        const Vector3 a = Where("Stage02/AlcoholPopup/Panel/Start" + std::to_string(i));
        const Vector3 b = Where("Stage02/AlcoholPopup/Panel/End" + std::to_string(i));
        sweep.push_back((a + b) * 0.5f);
    }
    // The fifth takes the swab out of the child's hand: the later moves and the release do nothing.
    sweep.push_back(spot);
    DragFrom(swab->transform()->position(), sweep);
    const double last = StartsOf("cold_swap").back();
    EXPECT_EQ(Wiped(), 5);
    EXPECT_EQ(StartsOf("cold_swap").size(), 5u);
    EXPECT_FALSE(Touchable(swab));
    EXPECT_FALSE(Engine::Tweens::IsTweeningTarget(swab->transform())) << "no bob after the fifth";
    const size_t giggles = StartsOf("cold_needle_virus").size();
    EXPECT_GE(giggles, 2u);
    for (size_t g = 0; g < giggles; ++g) EXPECT_NEAR(StartsOf("cold_needle_virus")[g], open + 4.0 * g, 0.03);
    ASSERT_TRUE(StepUntil([this] { return steps.size() == 3; }, 5, "the injection"));
    EXPECT_EQ(StartsOf("cold_needle_virus").size(), giggles) << "the giggles stopped with the fifth";
    // Shrunk in 0.8 s, then 2 s to the popup's close and its 0.6 s.
    EXPECT_NEAR(steps[2].at - last, 3.4, 0.03);
    EXPECT_TRUE(SoundsInOrder({"cold_swap_disappear", "cold_needle_popup_disappear"}, last));
}

TEST_F(ColdStage02Test, TheInjectionPlaysItsEffectOnceAPressAndTheBandFollowsTheArrivalAfterTwoPointThreeSeconds) {
    Begin(1, 0);
    ListenAll();
    WipeAll();
    // A syringe beside the arm bobs and hides the target until the next press.
    ASSERT_TRUE(WaitTouchable(syringe));
    Drag(syringe, Path(syringe, ASIDE));
    EXPECT_FALSE(Shown("Stage02/Targets/Injection"));
    StepTo(Now() + 0.5);
    SyringeOnArm();
    EXPECT_NEAR(syringe->transform()->position().x, ColdStage02::ON_ARM.x, 1e-3);
    EXPECT_NEAR(syringe->transform()->position().y, ColdStage02::ON_ARM.y, 1e-3);
    EXPECT_FALSE(Touchable(syringe));

    const Engine::Transform* injectPool = Object("EffectManager")->transform()->GetChild(11);
    Push(3);
    EXPECT_TRUE(EffectPlaying(11));
    Push(3);
    EXPECT_EQ(injectPool->childCount(), 1) << "never two at once";
    StepTo(Now() + 1);
    const float before = plunger->transform()->localPosition().x;
    Push(5);
    EXPECT_NEAR(before - plunger->transform()->localPosition().x, 5 * 0.02f * 0.7071f, 2e-3) << "0.02 a push";
    EXPECT_EQ(StartsOf("cold_needle_inject").size(), 11u);

    // On to the goal; the drag event after it arrives is the one that notices.
    auto* push = plunger->GetComponent<ColdStage02Syringe>();
    while (Touchable(plunger) && Now() < 60) Push(4);
    EXPECT_EQ(plunger->transform()->localPosition(), push->goalPos);
    const double arrived = Now();
    ASSERT_TRUE(StepUntil([this] { return steps.size() == 4; }, 5, "the band"));
    EXPECT_NEAR(steps[3].at - arrived, 2.3, 0.1);
    EXPECT_TRUE(Shown(BAND_SPOT));
    EXPECT_NEAR(Object(BAND_SPOT)->GetComponent<Engine::SpriteRenderer>()->color.a, 1, 1e-3);

    // A band dropped beside the spot stops the blinking hint until the next press.
    ASSERT_TRUE(WaitTouchable(band));
    Press(band);
    EXPECT_TRUE(Shown("Stage02/Targets/BandSpot/Hint"));
    Release();
    EXPECT_FALSE(Shown("Stage02/Targets/BandSpot/Hint"));
    Drag(band, Path(band, Where(BAND_SPOT)));
    const std::string slot = "arm_band_" + PatientName();
    StepTo(Now() + 0.4);
    EXPECT_FALSE(band->activeSelf());
    EXPECT_NE(Patient("Stage02")->FindSlot(slot)->attachment, nullptr) << "the patient wears the band";
    ASSERT_TRUE(StepUntil([this] { return entered.size() == 2; }, 5, "stage 3"));
    EXPECT_EQ(entered[1].stage, 3);
    EXPECT_NEAR(entered[1].at - 0.8 - StartsOf("cold_band").back(), 2, 0.03);
}

}  // namespace
