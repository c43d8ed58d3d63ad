// The play scripts under assets/road/ played in-process on the headless clock, each from its scene
// to the lobby: every one must end in "05.Lobby" with "resultExp" = 2. The drug room deals its
// places at random, so its script is played under several draws.
#include <gtest/gtest.h>

#include <string>

#include "app/ScriptWaits.h"
#include "engine/math/Random.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "hub/testing/HubSceneTest.h"
#include "stage/common/Common.h"
#include "stage/framework/GameData.h"

namespace {

struct Road {
    const char* name;
    const char* scene;
    const char* script;
    uint32_t seed;
};

class SideGameRoadTest : public HubTesting::HubSceneTest, public ::testing::WithParamInterface<Road> {
protected:
    void SetUp() override {
        HubSceneTest::SetUp();
        PutNarrationsInBundle();
    }
};

TEST_P(SideGameRoadTest, PlaysToTheLobbyPayingTwo) {
    const Road& road = GetParam();
    Engine::Random::InitState(road.seed);
    // The script waits for the lobby as the child would.
    App::InstallScriptWaits();
    std::string error;
    ASSERT_TRUE(Engine::Headless::HeadlessInput::LoadScriptFile(
        std::string(HOSPITAL_ASSETS_DIR) + "/road/" + road.script, &error))
        << error;
    Open(road.scene);
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "05.Lobby"; }, 80 * 60)) << "to the lobby";
    EXPECT_EQ(Common::GetPrefsData(GameData::RESULT_EXP_KEY), 2);
    EXPECT_EQ(GameData::Instance()->resultExp, 2);
}

INSTANTIATE_TEST_SUITE_P(Scripts, SideGameRoadTest,
                         ::testing::Values(Road{"Window", "WindowCleaning", "window_cleaning.input", 1},
                                           Road{"Floor", "FloorCleaning", "floor_cleaning.input", 1},
                                           Road{"FlowerPot", "FlowerPot", "flower_pot.input", 1},
                                           Road{"DrugRoomDraw1", "10.Drugroom", "drugroom.input", 1},
                                           Road{"DrugRoomDraw2", "10.Drugroom", "drugroom.input", 2},
                                           Road{"DrugRoomDraw3", "10.Drugroom", "drugroom.input", 3},
                                           Road{"DrugRoomDraw4", "10.Drugroom", "drugroom.input", 4},
                                           Road{"DrugRoomDraw5", "10.Drugroom", "drugroom.input", 5},
                                           Road{"DrugRoomDraw6", "10.Drugroom", "drugroom.input", 6},
                                           Road{"DrugRoomDraw7", "10.Drugroom", "drugroom.input", 7},
                                           Road{"DrugRoomDraw8", "10.Drugroom", "drugroom.input", 8}),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

}  // namespace
