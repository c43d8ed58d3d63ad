// The whole cold cure as a child plays it: "101.Cold" driven by the pointer lines of
// assets/road/cold.input alone, from the greeting to the move to the lobby, for each doctor and
// patient. The cure is started on its own, as `hospital --scene 101.Cold` starts it: no language
// bundle was loaded, so the narration stays silent.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/ScriptWaits.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/Camera.h"
#include "stage/common/Common.h"
#include "stage/common/UISetter.h"
#include "stage/framework/GameData.h"
#include "treatments/cold/ColdWardTest.h"

namespace {

using Engine::Vector3;
using Engine::Headless::HeadlessInput;

struct Choice {
    const char* name;
    int doctor;
    int patient;
    // A phone's finger instead of the mouse.
    bool finger = false;
    friend void PrintTo(const Choice& c, std::ostream* os) { *os << c.name; }
};

const char* const DOCTORS[] = {"pemo", "rask"};

class ColdCureTest : public ColdTesting::ColdWardTest, public ::testing::WithParamInterface<Choice> {
protected:
    void SetUp() override {
        ColdWardTest::SetUp();
        bundle.clear();
        UISetter::sceneMoveStarted().AddListener(Engine::Action<std::string, UISetter::ScreenEffectType>::Unowned(
            [this](const std::string& scene, UISetter::ScreenEffectType type) {
                moves.push_back({scene, type, Now()});
            }));
        if (GetParam().finger) HeadlessInput::SetMousePresent(false);
        // The script waits for each stage as the child would.
        App::InstallScriptWaits();
        std::string error;
        ASSERT_TRUE(HeadlessInput::LoadScriptFile(std::string(HOSPITAL_ASSETS_DIR) + "/road/cold.input", &error))
            << error;
    }
    struct Move {
        std::string scene;
        UISetter::ScreenEffectType type;
        double at;
    };
    std::vector<Move> moves;
    double First(const std::string& key) const {
        const std::vector<double> at = StartsOf(key);
        return at.empty() ? -1 : at.front();
    }
    // The request for stage `index`: the white fade that enters it began 0.8 s before.
    double Requested(int index) const {
        for (const ColdTesting::Entered& e : entered)
            if (e.stage == index) return e.at - 0.8;
        return -1;
    }
};

TEST_P(ColdCureTest, AChildPlaysTheWholeCureByTouchesFromTheGreetingToTheLobby) {
    const Choice c = GetParam();
    Start(0, c.doctor, c.patient);
    const std::string doctor = DOCTORS[c.doctor];
    const std::string patient = PatientName();

    // A miss: the tissue dropped beside the nose bobs where it lies, and is taken again.
    StepTo(7.5);
    ASSERT_EQ(entered.size(), 2u) << "the greeting is over";
    // Where the script lets go of it: "7.00 release 240 260", from the top left.
    const Engine::Camera* camera = Engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const Vector3 dropped = camera->ScreenToWorldPoint(
        Vector3(240, static_cast<float>(Engine::Screen::height()) - 260, -camera->transform()->position().z));
    EXPECT_GT(Where("Stage01/Held/cure_tissue").y, dropped.y + 0.02f) << "bobbing up from where it was dropped";
    EXPECT_NEAR(Where("Stage01/Held/cure_tissue").x, dropped.x, 0.01f);

    ASSERT_TRUE(
        StepUntil([] { return Engine::SceneManager::GetActiveScene()->name() == "05.Lobby"; }, 110, "the lobby"));
    std::vector<int> order;
    for (const ColdTesting::Entered& e : entered) order.push_back(e.stage);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4})) << "the greeting, the three stages, the ending";

    // The timings the stages keep, whatever the child's pace.
    EXPECT_NEAR(Requested(2) - First("cold_temperature"), 6.5, 0.03) << "from the thermometer in place to stage 2";
    EXPECT_NEAR(Requested(3) - First("cold_band"), 2, 0.03) << "from the band on to stage 3";
    EXPECT_NEAR(Requested(4) - First("cold_drug_eat"), 5.8, 0.05) << "from the drink to the ending";

    // Every tool answered, the missed ones twice.
    EXPECT_EQ(StartsOf("cold_tissue_select").size(), 5u) << "the tissue and the thermometer twice, the used tissue";
    EXPECT_EQ(StartsOf("cold_stethoscope").size(), 3u);
    EXPECT_EQ(StartsOf("cold_needle_virus_die").size(), 5u);
    EXPECT_EQ(StartsOf("cold_needle").size(), 1u) << "the syringe beside the arm, then onto it";
    EXPECT_EQ(StartsOf("cold_drug_sticker_put").size(), 1u) << "the sticker beside the bottle";
    EXPECT_EQ(StartsOf("cold_drug_bottle").size(), 3u);
    EXPECT_EQ(StartsOf("cold_drug_select").size(), 2u) << "the medicine beside the mouth, then into it";
    EXPECT_TRUE(SoundsInOrder(
        {"bgm_hospital", "cold_open_" + doctor + "_agree", "cold_open_" + patient, "cold_open_speech",
         // stage 1
         "cold_tissuecase_appear", "cold_tissue_select", "cold_" + patient + "_nose_blow", "cold_tissue_used",
         "nose_tissue_appear", "cold_tissue_throw", "nose_trash_disappear", "cold_temperature", "cold_temperature_up",
         "cold_temperature_result", "cold_temperature_guage_disappear",
         // stage 2
         "cold_stethoscope_plate_appear", "cold_stethoscope_select", "cold_stethoscope", "cold_stethoscope_put",
         "cold_stethoscope_disappear", "cold_needle_exclamtion", "cold_needle_popup_appear", "cold_needle_virus",
         "cold_swap", "cold_needle_virus_die", "cold_swap_disappear", "cold_needle_popup_disappear", "cold_needle",
         "cold_needle_inject", "cold_needle_pull", "cold_needle_disappear", "cold_band",
         // stage 3
         "cold_drug_popup_appear", "cold_drug_cork", "cold_drug_cork_open", "cold_drug_sticker_appear",
         "cold_drug_sticker_select", "cold_drug_pull", "cold_drug_cork_close", "cold_drug_guage_appear",
         "cold_drug_bottle", "cold_drug_guage_disappear", "cold_drug_popup_disappear", "cold_drug_plate_appear",
         "cold_drug_select", "cold_drug_" + patient + "_open", "cold_drug_" + patient + "_cold",
         "cold_drug_" + patient + "_joy", "cold_drug_disappear",
         // the ending
         "cold_end_" + patient, "cold_end_" + doctor}));

    // The ending paid the lobby and left for it once, behind the loading picture.
    EXPECT_EQ(Common::GetPrefsData(GameData::RESULT_EXP_KEY), 5);
    EXPECT_EQ(GameData::Instance()->resultExp, 5);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].scene, "05.Lobby");
    EXPECT_EQ(moves[0].type, UISetter::ScreenEffectType::LoadingAnimation);
    EXPECT_GT(moves[0].at, Requested(4));
}

INSTANTIATE_TEST_SUITE_P(Choices, ColdCureTest,
                         ::testing::Values(Choice{"pemo_bell", 0, 0}, Choice{"pemo_rou", 0, 1},
                                           Choice{"rask_bell", 1, 0}, Choice{"rask_rou", 1, 1},
                                           Choice{"rask_rou_by_finger", 1, 1, true}),
                         [](const ::testing::TestParamInfo<Choice>& info) { return std::string(info.param.name); });

}  // namespace
