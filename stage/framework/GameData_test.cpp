/*
 * Checks the lookups, the side-game reset and the starting values of the game data, and that the
 * fixed tables agree with each other. The last test changes scene to show that the progress
 * survives it. Each test works on the singleton, inside a small scene set up beforehand.
 */
#include "stage/framework/GameData.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/EngineTest.h"
#include "stage/framework/FrameworkTypes.h"

namespace {

class GameDataTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterStageFrameworkTypes(Engine::TypeRegistry::Instance());
        // Two scenes with different contents are enough: one to start in and one to move to.
        Engine::SceneManager::RegisterScene("Ward", [] { Engine::GameObject::Create("Bed"); });
        Engine::SceneManager::RegisterScene("Lobby", [] { Engine::GameObject::Create("Bench"); });
        // Loads at once, so a scene is already active when the test body begins.
        Engine::SceneManager::LoadSceneNow("Ward");
    }
};

TEST_F(GameDataTest, PatientIdIsTheColumnThatHoldsThePatient) {
    struct Case {
        const char* name;
        int cure;
        const char* patient;
        int expected;
    } cases[] = {
        {"second column", 2, "tom", 1},   {"first column", 2, "donna", 0}, {"patient of another cure", 2, "rou", 0},
        {"emergency cure", 16, "bob", 1}, {"unknown cure", 17, "tom", 0},  {"negative cure", -1, "tom", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameData::Instance()->GetPatiId(c.cure, c.patient), c.expected) << c.name;
    }
    // Only 17 and -1 lie outside the table. "rou" for cure 2 is a valid question with no match, so
    // it returns 0 unreported.
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 2) << "the two cures that do not exist are reported";
}

TEST_F(GameDataTest, ClearingSideGamesKeepsTheirVariants) {
    struct Case {
        const char* name;
        std::array<int32_t, 4> before;
        std::array<int32_t, 4> after;
    } cases[] = {
        {"offers withdrawn", {12, 1, 10, 11}, {2, 1, 0, 1}},
        {"nothing on offer", {0, 0, 0, -1}, {0, 0, 0, -1}},
    };
    for (const Case& c : cases) {
        GameData* data = GameData::Instance();
        // Overwrites all four slots, so no case depends on the one before it.
        data->minigameData = c.before;
        data->ClearMinigameData();
        // In the first case 12, 10 and 11 lose their ten and become 2, 0 and 1, while the 1 that
        // was not on offer stays. The second shows that -1 is left alone.
        EXPECT_EQ(data->minigameData, c.after) << c.name;
    }
}

TEST_F(GameDataTest, TablesLeadEachCureToItsSceneAndPatients) {
    const GameData* data = GameData::Instance();
    ASSERT_EQ(data->cureName.size(), 17u);
    ASSERT_EQ(data->curePati.size(), 17u);
    ASSERT_EQ(data->cureScene.size(), 18u);
    ASSERT_EQ(data->patientList.size(), data->patientCureList.size());
    // The run game stands between the ordinary and the emergency cure scenes.
    EXPECT_EQ(data->cureScene[13], "114.Health");
    EXPECT_EQ(data->cureScene[14], "201.Run");
    EXPECT_EQ(data->cureScene[14 + 1], "202.Octopus");
    EXPECT_EQ(data->cureScene[16 + 1], "204.Love");
    // Every patient a cure names can come with that cure (emergencies marked 100 + d).
    for (int d = 0; d < 17; ++d) {
        for (const std::string& patient : data->curePati[d]) {
            int row = -1;
            for (size_t p = 0; p < data->patientList.size(); ++p)
                if (data->patientList[p] == patient) row = static_cast<int>(p);
            // Stops the test here if the name is unknown, since a row of -1 would index outside
            // `patientCureList` below.
            ASSERT_GE(row, 0) << patient;
            // Cure 13 is looked for as 13, but cure 14 as 114, the mark for an ailment that comes
            // only as an emergency.
            const int wanted = d < 14 ? d : 100 + d;
            bool listed = false;
            for (int32_t cure : data->patientCureList[row]) listed = listed || cure == wanted;
            EXPECT_TRUE(listed) << data->cureName[d] << " / " << patient;
        }
    }
    int total = 0;
    for (int32_t stretch : data->exp) total += stretch;
    // Three stretches at each of 8, 9, 10, 11 and 12 make 3 * 50 = 150.
    EXPECT_EQ(total, 150);
    for (const auto& call : data->emergencyList) {
        // Calls name emergency cures only, from 14 up; their second number is a position in
        // `patientList`, so {14, 9} is "sean" with "octopus".
        EXPECT_GE(call[0], 14);
        EXPECT_LT(call[1], static_cast<int32_t>(data->patientList.size()));
    }
}

TEST_F(GameDataTest, AFreshRunHasNoSceneNoWaitingRoomAndFirstDoctorOne) {
    const GameData* data = GameData::Instance();
    // An unset optional differs from an empty list or name: it says that no scene has stored
    // anything yet.
    EXPECT_FALSE(data->savePati.has_value());
    EXPECT_FALSE(data->miniGameRand.has_value());
    EXPECT_FALSE(data->nextScene.has_value());
    EXPECT_FALSE(data->preScene.has_value());
    EXPECT_FALSE(data->runChar.has_value());
    EXPECT_EQ(data->nowDocter, 1);
    EXPECT_EQ(data->emergencyIndex, -1);
    EXPECT_EQ(data->rewardEffect, -1);
    EXPECT_EQ(data->minigameData, (std::array<int32_t, 4>{0, 0, 0, -1}));
}

TEST_F(GameDataTest, ProgressOutlivesTheScene) {
    GameData* data = GameData::Instance();
    data->SetNextScene("102.Stomachache");
    // Differs from the initial 0, so an instance built anew after the switch would be noticed.
    data->normalCureCountForEmergency = 3;
    EXPECT_EQ(data->gameObject()->name(), "GameData");

    Engine::SceneManager::LoadScene("Lobby");
    // The requested load takes effect as frames run, so one has to pass before the checks.
    StepFrames(1);

    // The same address shows that the object itself was kept, not replaced by another with default
    // values.
    ASSERT_EQ(GameData::Instance(), data);
    EXPECT_EQ(data->nextScene.value_or(""), "102.Stomachache");
    EXPECT_EQ(data->normalCureCountForEmergency, 3);
}

}  // namespace
