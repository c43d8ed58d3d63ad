// The flower-pot game as a child plays it, on the shipped "FlowerPot" and the headless clock: the
// can brought over the pot, the pour, the plant of the pot's variant blooming, the pay of 2 and the
// way back to the lobby; the end waiting for the bloom rather than the can, and a drop elsewhere.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Transform.h"
#include "hub/side_games/PotWateringcan.h"
#include "hub/testing/HubSceneTest.h"
#include "stage/common/Common.h"
#include "stage/framework/GameData.h"

namespace {

using Engine::Vector3;

constexpr const char* CAN = "PotGame/Watering/Carrier/Can";
constexpr const char* POT = "PotGame/Popup/Panel/Pot";
constexpr const char* STEP = "PotGame/Watering";

class PotGameTest : public HubTesting::HubSceneTest {
protected:
    void SetUp() override {
        HubSceneTest::SetUp();
        PutNarrationsInBundle();
    }
    void OpenGame(int potValue) {
        Open("FlowerPot", [potValue] { GameData::Instance()->minigameData[3] = potValue; });
    }
    // Presses the can and leads it to `spoutAt` (asked once the can is up: the popup has opened by
    // then), its spout there; lets go unless the pour took it.
    void Bring(const std::function<Vector3()>& where) {
        ASSERT_TRUE(StepUntil([] { return Touchable(CAN); }, 600)) << "the can comes up";
        Vector3 pointer = At(CAN)->position();
        Press(pointer);
        const Vector3 spoutFromPointer = At(CAN)->GetChild(0)->position() - pointer;
        Glide(pointer, where() - spoutFromPointer);
        Release(pointer);
    }
};

struct Variant {
    const char* name;
    int potValue;  // as the lobby left it, +10 while on offer
    const char* plant;
    const char* sound;
    int after;
};

class PotVariantTest : public PotGameTest, public ::testing::WithParamInterface<Variant> {};

TEST_P(PotVariantTest, BloomsItsPlantPaysTwoAndGoesBackToTheLobby) {
    const Variant& c = GetParam();
    OpenGame(c.potValue);
    EXPECT_TRUE(Object(std::string("PotGame/Popup/Panel/") + c.plant)->activeSelf());
    Bring([] { return At(POT)->position(); });
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "05.Lobby"; }, 900)) << "back to the lobby";
    EXPECT_EQ(StartsOf(c.sound).size(), 1u);
    EXPECT_TRUE(StartsOf(std::string(c.sound) == "pot_grass" ? "pot_tulip" : "pot_grass").empty());
    EXPECT_EQ(Common::GetPrefsData(GameData::RESULT_EXP_KEY), 2);
    EXPECT_EQ(GameData::Instance()->minigameData[3], c.after) << "the offer withdrawn, the variant kept";
}

INSTANTIATE_TEST_SUITE_P(Pots, PotVariantTest,
                         ::testing::Values(Variant{"GrassOnOffer", 10, "Grass", "pot_grass", 0},
                                           Variant{"TulipOnOffer", 11, "Tulip", "pot_tulip", 1},
                                           Variant{"NeverPickedByALobby", -1, "Grass", "pot_grass", -1}),
                         [](const ::testing::TestParamInfo<Variant>& info) { return std::string(info.param.name); });

TEST_F(PotGameTest, TheGameEndsTwoSecondsAfterTheBloomNotWithTheCansExit) {
    OpenGame(11);
    Bring([] { return At(POT)->position(); });
    ASSERT_TRUE(StepUntil([this] { return !StartsOf("pot_water").empty(); }, 120)) << "pouring";
    const double pour = StartsOf("pot_water").front();
    StepSeconds(PotWateringcan::POUR + PotWateringcan::TURN + 0.8 + 0.1);
    EXPECT_NEAR(At(CAN)->position().x, 10, 0.01f) << "the can has left";
    EXPECT_TRUE(Object(STEP)->activeSelf()) << "the bloom still plays";
    ASSERT_TRUE(StepUntil([] { return !Object(STEP)->activeSelf(); }, 600));
    // "blooming" lasts 3 s, the can turns upright in 0.3 s, then 2 s.
    EXPECT_NEAR(Now() - pour, 3.0 + PotWateringcan::TURN + PotWateringcan::AFTER_BLOOM, 0.1);
}

TEST_F(PotGameTest, ACanLetGoAwayFromThePotBobsWhereItLies) {
    OpenGame(10);
    const Vector3 away(2.5f, 1.5f, 0);
    Bring([away] { return away; });
    const Vector3 dropped = At(CAN)->position();
    double low = dropped.y, high = dropped.y;
    for (int i = 0; i < 60; ++i) {
        StepFrames(1);
        EXPECT_FLOAT_EQ(At(CAN)->position().x, dropped.x);
        low = std::min<double>(low, At(CAN)->position().y);
        high = std::max<double>(high, At(CAN)->position().y);
    }
    EXPECT_GT(high - low, 0.05) << "bobbing";
    EXPECT_LT(high - low, 0.45);
    EXPECT_TRUE(Touchable(CAN)) << "ready to be taken again";
    EXPECT_TRUE(StartsOf("pot_water").empty());
}

}  // namespace
