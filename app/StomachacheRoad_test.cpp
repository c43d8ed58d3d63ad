// The stomachache cure played whole in the game's own process, as the lobby opens it for each
// doctor and patient, by the touches of its play script alone: the stages in their order and at
// their times, the sounds of every tool, the bacteria game's ten kills, the experience paid and
// the move to the lobby.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/GameRun.h"
#include "engine/core/Action.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "modules/sound/SoundManager.h"
#include "stage/common/Common.h"
#include "stage/common/UISetter.h"
#include "stage/framework/StageRoad.h"
#include "treatments/stomachache/StomachacheStage04.h"

namespace App::Testing {
namespace {

using Tovix::Module::Sound::ESoundType;
using Tovix::Module::Sound::SoundManager;

struct Heard {
    std::string what;
    double at;
};

constexpr const char* JOURNAL = "stomachache road journal";

class StomachacheRoad : public GameRunTest {
protected:
    void TearDown() override {
        Engine::FrameLoop::RemoveHook(JOURNAL);
        GameRunTest::TearDown();
    }

    static std::vector<std::string> Script() {
        std::ifstream in(std::string(HOSPITAL_ASSETS_DIR) + "/road/stomachache.input");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static double Now() { return Engine::Time::unscaledTimeAsDouble(); }

    // Plays the cure for this doctor and patient until the lobby is loaded or `seconds` are up.
    void Play(int doc, int pati, double seconds) {
        Common::docIndex = doc;
        Common::patiIndex = pati;
        ASSERT_TRUE(Start("102.Stomachache", false, Script()));
        StageRoad::stageEntered().AddListener(
            Engine::Action<int32_t, std::string>::Unowned([this](int32_t index, const std::string&) {
                stages.push_back({std::to_string(index), Now()});
                if (auto* stomach = Engine::FindFirstObjectOfType<StomachacheStage04>(); stomach && index == 4)
                    places = stomach->pos.size();
            }));
        UISetter::sceneMoveStarted().AddListener(Engine::Action<std::string, UISetter::ScreenEffectType>::Unowned(
            [this](const std::string& scene, UISetter::ScreenEffectType) {
                moves.push_back({scene, Now()});
            }));
        Engine::SceneManager::sceneLoaded().AddListener(
            Engine::Action<std::string>::Unowned([this](const std::string& scene) {
                loaded.push_back({scene, Now()});
            }));
        Engine::FrameLoop::AddHook(Engine::EFramePhase::Commit, Engine::HookPlace::STORAGE + 200, JOURNAL, [this] {
            if (!SoundManager::Exist()) return;
            for (ESoundType channel : {ESoundType::Bgm, ESoundType::Narration, ESoundType::Effect, ESoundType::UI})
                for (auto* sound : SoundManager::Instance()->GetSounds(channel))
                    if (_seen.insert(sound->GetInstanceID()).second) heard.push_back({sound->sourceData.key, Now()});
        });
        while (Now() < seconds && (loaded.empty() || loaded.back().what != "05.Lobby")) StepFrames(1);
        if (std::getenv("STOMACHACHE_ROAD_JOURNAL")) {
            for (const Heard& h : stages) std::cout << h.at << " stage " << h.what << '\n';
            for (const Heard& h : heard) std::cout << h.at << " " << h.what << '\n';
        }
    }
    std::vector<double> Times(const std::vector<Heard>& list, const std::string& what) const {
        std::vector<double> at;
        for (const Heard& h : list)
            if (h.what == what) at.push_back(h.at);
        return at;
    }

    std::vector<Heard> stages, moves, loaded, heard;
    size_t places = 0;  // where bacteria may sit in the stomach the child fights in

private:
    std::unordered_set<int> _seen;
};

struct Choice {
    const char* name;
    int doc;
    int pati;
    const char* patient;
    const char* doctor;
    friend void PrintTo(const Choice& c, std::ostream* os) { *os << c.name; }
};

class StomachacheCure : public StomachacheRoad, public ::testing::WithParamInterface<Choice> {};

constexpr double FRAME = 1.0 / 60;
// The fade between two stages: white in 0.8 s, the next stage entered at full white.
constexpr double FADE_IN = 0.8;

TEST_P(StomachacheCure, ThePlayScriptCuresThePatientAndTheCurePaysTheLobby) {
    const Choice& c = GetParam();
    Play(c.doc, c.pati, 120);
    const std::string p = c.patient;

    // Every stage once, in order, each asked for by the one before.
    std::vector<std::string> order;
    for (const Heard& h : stages) order.push_back(h.what);
    ASSERT_EQ(order, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6"}));
    const auto at = [this](int stage) { return stages[stage].at; };
    EXPECT_NEAR(at(2) - at(1), 2 + FADE_IN, FRAME) << "the patient groans 2 s, then the white fade";
    EXPECT_EQ(Times(heard, "stomach_stethoscope_" + p + "_sick"), std::vector<double>{at(1)});

    // The examination: three listenings, three presses of the belly, five bacteria scrubbed, the
    // injection and the band.
    EXPECT_EQ(Times(heard, "cold_stethoscope").size(), 3u);
    EXPECT_EQ(Times(heard, "stomach_hands_" + p + "_surprise").size(), 3u);
    EXPECT_EQ(Times(heard, "cold_swap").size(), 5u);
    EXPECT_EQ(Times(heard, "cold_needle_virus_die").size(), 5u);
    EXPECT_EQ(Times(heard, "cold_needle").size(), 1u);
    EXPECT_EQ(Times(heard, "cold_needle_pull").size(), 1u);
    ASSERT_EQ(Times(heard, "cold_band").size(), 1u);
    EXPECT_NEAR(at(3) - Times(heard, "cold_band")[0], 2 + FADE_IN, 2 * FRAME) << "2 s after the band is on";

    // The medicine: eaten, then drunk.
    EXPECT_EQ(Times(heard, "stomach_drug_" + p + "_chewing").size(), 1u);
    ASSERT_EQ(Times(heard, "stomach_water_" + p + "_drink").size(), 1u);

    // The fight in the stomach, with its own music: ten bacteria, five of them newcomers, then the
    // capsule's way out (0.5 s after the tenth, 2 s long) and the heat pack's stage.
    EXPECT_EQ(Times(heard, "bgm_stomach_mini"), std::vector<double>{at(4)});
    EXPECT_GE(places, 6u) << "five bacteria and a place of its own for each newcomer";
    const auto kills = Times(heard, "stomach_mini_virus_die");
    ASSERT_EQ(kills.size(), 10u);
    EXPECT_EQ(Times(heard, "stomach_mini_virus_appear").size(), 1u + 5u);
    ASSERT_EQ(Times(heard, "stomach_mini_drug_out").size(), 1u);
    EXPECT_NEAR(Times(heard, "stomach_mini_drug_out")[0] - kills.back(), 0.5, 2 * FRAME);
    EXPECT_NEAR(at(5) - kills.back(), 0.5 + 2 + FADE_IN, 3 * FRAME);

    // The heat pack brings the cure's music back and ends with the patient's joy and the praise.
    EXPECT_EQ(Times(heard, "bgm_stomach").size(), 2u) << "from the start and again at the heat pack";
    EXPECT_NEAR(Times(heard, "bgm_stomach").back(), at(5), FRAME);
    EXPECT_EQ(Times(heard, "stomach_hotpack_" + p + "_relief_01").size(), 1u);
    EXPECT_EQ(Times(heard, "stomach_hotpack_" + p + "_relief_02").size(), 1u);
    ASSERT_EQ(Times(heard, "stomach_hotpack_" + p + "_joy").size(), 1u);
    EXPECT_NEAR(at(6) - Times(heard, "stomach_hotpack_" + p + "_joy")[0], 2 + FADE_IN, 2 * FRAME);

    // The ending thanks the doctor, pays 5 and leaves for the lobby.
    EXPECT_EQ(Times(heard, "stomachache_end_" + p).size(), 1u);
    EXPECT_EQ(Times(heard, std::string("stomachache_end_") + c.doctor).size(), 1u);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("resultExp"), 5);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].what, "05.Lobby");
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(loaded.back().what, "05.Lobby");
    EXPECT_FALSE(LoggedContaining("사운드 소스를 찾을 수 없습니다")) << "every key the cure plays is in its table";
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(EachDoctorAndPatient, StomachacheCure,
                         ::testing::Values(Choice{"FirstDoctorSmallPatient", 0, 0, "lala_small", "pemo"},
                                           Choice{"FirstDoctorTom", 0, 1, "tom", "pemo"},
                                           Choice{"SecondDoctorSmallPatient", 1, 0, "lala_small", "rask"},
                                           Choice{"SecondDoctorTom", 1, 1, "tom", "rask"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace App::Testing
