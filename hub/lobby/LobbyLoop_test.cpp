// The whole loop in the test's process: a tapped patient goes to its cure, the cure pays, and
// back in the lobby the gauge moves, the cured patient walks out and a new one sits down.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "hub/lobby/LobbyGauge.h"
#include "hub/lobby/LobbyManager.h"
#include "hub/lobby/LobbyPatient.h"
#include "hub/lobby/LobbyPatientManager.h"
#include "hub/lobby/LobbyPlaceholders.h"
#include "hub/lobby/LobbyTest.h"
#include "stage/common/Common.h"
#include "stage/framework/GameData.h"
#include "stage/framework/SaveChar.h"

namespace {

using namespace LobbyTesting;

class LobbyLoopTest : public LobbyTest {
protected:
    // Back in the lobby from the cure of `name`, who sat at `seat`: it walks out dressed as cured,
    // the experience step pays the cure's 5 and the gauge eases there, a new patient takes the
    // freed seat and the telephone check spends the pay and counts the cure.
    void ExpectCuredAndReplaced(const std::string& name, int seat) {
        StepFrames(8);
        LobbyPatient* back = Figure(name);
        ASSERT_NE(back, nullptr);
        ASSERT_TRUE(back->IsWalking()) << "the cured patient walks out";
        EXPECT_EQ(back->sk->CurrentAnimationName(0), back->AniName("walk_done"));
        StepSeconds(1.5);
        EXPECT_EQ(Stored(LobbyManager::ALL_EXP_KEY), 5);
        EXPECT_EQ(GameData::Instance()->allExp, 5);
        StepSeconds(1);
        EXPECT_NEAR(Gauge()->gaugePos->position().x, Gauge()->TargetPosition().x, 0.05) << "the gauge moved";
        EXPECT_GT(Gauge()->gaugePos->position().x, Gauge()->movePos[0]->position().x + 1);
        StepSeconds(5);
        EXPECT_FALSE(back->transform()->parent()->gameObject()->activeSelf());
        int seated = 0;
        for (LobbyPatient* figure : Seated()) seated += figure != nullptr;
        EXPECT_EQ(seated, 5) << "a new patient sat down";
        LobbyPatient* newcomer = Seated()[static_cast<size_t>(seat)];
        EXPECT_TRUE(newcomer != nullptr && newcomer->gameObject()->name() != name);
        EXPECT_EQ(Stored(GameData::RESULT_EXP_KEY), 0);
        EXPECT_EQ(GameData::Instance()->normalCureCountForEmergency, 1);
    }
};

TEST_F(LobbyLoopTest, ATappedPatientIsCuredAndTheLobbyPaysOnceItIsBack) {
    UseSettingsFile();
    OpenLobby();
    StepSeconds(1 + GREETING_CLIP + 0.3);
    LobbyPatient* picked = Seated()[1];
    ASSERT_NE(picked, nullptr);
    const std::string name = picked->gameObject()->name();
    const std::string scene = GameData::Instance()->cureScene[static_cast<size_t>(picked->disease)];
    TapFigure(picked);
    ASSERT_TRUE(StepUntilScene(scene, 4));
    ASSERT_TRUE(StepUntilScene(LOBBY, 30)) << "the cure ends in the lobby";
    ExpectCuredAndReplaced(name, 1);
}

TEST_F(LobbyLoopTest, AStandInStandsOnlyForAMissingSceneTheLobbyLeadsTo) {
    struct Case {
        const char* name;
        std::string scene;
        bool provided;
    } cases[] = {
        {"a cure still being built", "113.Butterfly", true},
        {"the ambulance run", "201.Run", true},
        {"the drug room", "10.Drugroom", true},
        {"the sticker book is there already", "StickerMap01", true},
        {"not a scene the lobby leads to", "99.Nowhere", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LobbyPlaceholders::Provide(c.scene), c.provided) << c.name;
        EXPECT_EQ(Engine::SceneManager::HasScene(c.scene), c.provided) << c.name;
    }
}

TEST_F(LobbyLoopTest, TheDrugRoomsStandInPaysTwoAndWithdrawsTheOffer) {
    UseSettingsFile();
    GameData* game = GameData::Instance();
    game->minigameData = {10, 0, 0, 0};
    OpenLobby();
    StepSeconds(1 + GREETING_CLIP + 0.3);
    Tap(Find("Lobby/SideGames/DrugRoomOffer")->transform()->position());
    ASSERT_TRUE(StepUntilScene("10.Drugroom", 4));
    ASSERT_TRUE(StepUntilScene(LOBBY, 10));
    EXPECT_EQ(game->minigameData[0], 0);
    StepSeconds(2);
    EXPECT_EQ(Stored(LobbyManager::ALL_EXP_KEY), 2);
}

}  // namespace
