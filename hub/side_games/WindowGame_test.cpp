// The window game as a child plays it, on the shipped "WindowCleaning" and the headless clock: the
// host's popup and hand, spraying the 23 foam spots, wiping the glass clean with the towel, the pay
// of 2 and the way back to the lobby; the spray's end under a held finger, several spots in one
// move, the towel's squeak distance and the silence when the spray step is left.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "hub/side_games/WindowStage.h"
#include "hub/side_games/WindowSteps.h"
#include "hub/testing/HubSceneTest.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"
#include "stage/common/Common.h"
#include "stage/framework/GameData.h"
#include "stage/scratch/Scratch.h"

namespace {

using Engine::Vector3;

constexpr const char* BOTTLE = "WindowGame/Spray/Carrier/Bottle";
constexpr const char* TOWEL = "WindowGame/Towel/Carrier/Towel";
constexpr const char* FOAM = "WindowGame/Popup/Panel/Foam/Foam";
// The glass's middle and its half size, in world units.
const Vector3 GLASS(0, 0.3f, 0);
constexpr float GLASS_HALF_W = 3, GLASS_HALF_H = 1.8f;

class WindowGameTest : public HubTesting::HubSceneTest {
protected:
    void SetUp() override {
        HubSceneTest::SetUp();
        PutNarrationsInBundle();
    }
    void OpenGame(const std::function<void()>& before = [] {}) { Open("WindowCleaning", before); }

    static WindowSpray* Spray() { return Find<WindowSpray>(); }
    static WindowTowel* Towel() { return Find<WindowTowel>(); }
    static Vector3 Foam(int k) {
        const std::string name = std::string(FOAM) + (k < 10 ? "0" : "") + std::to_string(k);
        return At(name)->position();
    }
    // Presses the bottle and leads its nozzle over every foam spot in turn, keeping the finger down.
    void SprayAll() {
        ASSERT_TRUE(StepUntil([] { return Touchable(BOTTLE); }, 600)) << "the bottle comes up";
        Vector3 pointer = At(BOTTLE)->position();
        Press(pointer);
        const Vector3 nozzleFromPointer = Spray()->point->position() - pointer;
        for (int k = 0; k < WindowSpray::FOAM_SPOTS && Spray()->count < WindowSpray::FOAM_SPOTS; ++k)
            Glide(pointer, Foam(k) - nozzleFromPointer);
    }
    // Presses the towel and wipes the glass in rows, one press, then lets go.
    void WipeAll() {
        ASSERT_TRUE(StepUntil([] { return Touchable(TOWEL); }, 600)) << "the towel comes up";
        Vector3 pointer = At(TOWEL)->position();
        Press(pointer);
        StepFrames(1);
        float side = -1;
        for (float y = GLASS.y - GLASS_HALF_H + 0.4f; y < GLASS.y + GLASS_HALF_H + 0.6f; y += 1.0f) {
            Glide(pointer, Vector3(side * (GLASS_HALF_W + 0.2f), y, 0));
            Glide(pointer, Vector3(-side * (GLASS_HALF_W + 0.2f), y, 0));
            side = -side;
        }
        Release(pointer);
    }
};

TEST_F(WindowGameTest, ASprayedAndWipedWindowPaysTwoWithdrawsTheOfferAndGoesBackToTheLobby) {
    OpenGame([] { GameData::Instance()->minigameData[1] = 11; });
    SprayAll();
    EXPECT_EQ(Spray()->count, WindowSpray::FOAM_SPOTS);
    Release(At(BOTTLE)->position());
    WipeAll();
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "05.Lobby"; }, 900)) << "back to the lobby";
    EXPECT_EQ(Common::GetPrefsData(GameData::RESULT_EXP_KEY), 2);
    EXPECT_EQ(GameData::Instance()->resultExp, 2);
    EXPECT_EQ(GameData::Instance()->minigameData[1], 1) << "the offer withdrawn, the variant kept";
    EXPECT_TRUE(Object(HubTesting::LOBBY_STAND_IN));
}

TEST_F(WindowGameTest, TheLastFoamSpotEndsTheSprayUnderAHeldFingerAndTheBottleLeavesASecondLater) {
    OpenGame();
    SprayAll();
    ASSERT_EQ(Spray()->count, WindowSpray::FOAM_SPOTS);
    EXPECT_FALSE(Touchable(BOTTLE)) << "the press ended with the last spot";
    const Vector3 rest = At(BOTTLE)->position();
    StepSeconds(0.9);
    EXPECT_EQ(At(BOTTLE)->position(), rest);
    EXPECT_FLOAT_EQ(At(BOTTLE)->localScale().x, WindowSpray::HELD_SCALE) << "no release followed";
    EXPECT_TRUE(Object("WindowGame/Spray")->activeSelf());
    StepSeconds(0.1 + 0.8 + 0.1);
    EXPECT_NEAR(At(BOTTLE)->position().x, 10, 0.01f) << "out to the right";
    EXPECT_TRUE(Object("WindowGame/Towel")->activeSelf()) << "on to the towel";
}

TEST_F(WindowGameTest, SpotsUnderTheNozzleTogetherEachCountAndEveryThirdBubbles) {
    // The popup is still closed here: the spots are placed in the panel's own units.
    OpenGame([] {
        const Vector3 on = At(std::string(FOAM) + "03")->localPosition();
        for (int k = 0; k < 3; ++k) At(std::string(FOAM) + "0" + std::to_string(k))->SetLocalPosition(on);
    });
    ASSERT_TRUE(StepUntil([] { return Touchable(BOTTLE); }, 600));
    const Vector3 pointer = At(BOTTLE)->position();
    Press(pointer);
    const Vector3 nozzleFromPointer = Spray()->point->position() - pointer;
    EXPECT_TRUE(StartsOf("window_bubble").empty());
    MoveTo(Foam(3) - nozzleFromPointer);
    StepFrames(1);
    EXPECT_EQ(Spray()->count, 4) << "four spots in one move";
    EXPECT_EQ(StartsOf("window_bubble").size(), 1u) << "at the third";
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(
            Object(std::string(FOAM) + "0" + std::to_string(k))->GetComponent<Engine::Collider2D>()->enabled());
}

TEST_F(WindowGameTest, ANewPressOfTheTowelStartsItsSqueakDistanceAgain) {
    OpenGame();
    SprayAll();
    Release(At(BOTTLE)->position());
    ASSERT_TRUE(StepUntil([] { return Touchable(TOWEL); }, 600));
    Vector3 pointer = At(TOWEL)->position();
    Press(pointer);
    Glide(pointer, pointer + Vector3(3.9f, 0, 0));
    EXPECT_TRUE(StartsOf("window_towel_squeak").empty()) << "not before 4 units";
    Glide(pointer, pointer + Vector3(0.3f, 0, 0));
    StepFrames(1);  // a sound asked for starts in the next frame
    const size_t squeaks = StartsOf("window_towel_squeak").size();
    EXPECT_GE(squeaks, 1u);
    Release(pointer);
    Press(pointer);
    Glide(pointer, pointer + Vector3(-2, 0.5f, 0));
    StepFrames(1);
    EXPECT_EQ(StartsOf("window_towel_squeak").size(), squeaks) << "the new press starts from 0";
    EXPECT_LT(Towel()->distance, WindowTowel::SQUEAK_DISTANCE);
}

TEST_F(WindowGameTest, TheHandComesUpWithTheLobbysDoctorOnceThePopupIsOpen) {
    for (int doctor : {0, 1}) {
        SCOPED_TRACE(doctor);
        OpenGame([doctor] { GameData::Instance()->nowDocter = doctor; });
        EXPECT_FALSE(Object("WindowGame/Hand")->activeSelf()) << "hidden while the popup opens";
        StepSeconds(0.6);
        EXPECT_TRUE(Object("WindowGame/Hand")->activeSelf());
        EXPECT_TRUE(Object("WindowGame/Hand/Palm/Doctor" + std::to_string(doctor))->activeSelf());
        EXPECT_FALSE(Object("WindowGame/Hand/Palm/Doctor" + std::to_string(1 - doctor))->activeSelf());
        EXPECT_EQ(StartsOf("narr_hospital_00" + std::to_string(8 + doctor)).size(), 1u);
    }
}

TEST_F(WindowGameTest, LeavingTheSprayStepSilencesTheSpray) {
    OpenGame();
    ASSERT_TRUE(StepUntil([] { return Touchable(BOTTLE); }, 600));
    Press(At(BOTTLE)->position());
    StepFrames(1);
    auto* sounds = Tovix::Module::Sound::SoundManager::Instance()->Extension();
    ASSERT_TRUE(sounds->IsPlaying("window_spray"));
    Object("WindowGame/Spray")->SetActive(false);
    EXPECT_FALSE(sounds->IsPlaying("window_spray"));
}

}  // namespace
