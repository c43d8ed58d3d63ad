// The virus cure played by a child's touches alone, in the game's own process: its play script
// takes every doctor with every patient from the greeting through the four stages to the lobby.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/GameRun.h"
#include "engine/core/Action.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "modules/sound/SoundManager.h"
#include "stage/common/Common.h"
#include "stage/framework/GameData.h"
#include "stage/framework/StageRoad.h"

namespace App::Testing {
namespace {

using Tovix::Module::Sound::ESoundType;
using Tovix::Module::Sound::SoundManager;

constexpr const char* SOUND_WATCH = "virus road sounds";
constexpr double FRAME = 1.0 / 60;
// Whole frames: times compare within half of one.
constexpr double CLOSE = FRAME / 2;

std::vector<std::string> PlayScript() {
    std::ifstream in(std::string(HOSPITAL_ASSETS_DIR) + "/road/virus.input");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct Played {
    std::string key;
    double at;
};

class VirusRoad : public GameRunTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void TearDown() override {
        Engine::FrameLoop::RemoveHook(SOUND_WATCH);
        GameRunTest::TearDown();
    }

    // Plays the script until the lobby has loaded, noting stages, steps, sounds and what stage 4
    // showed as it ended.
    void Play(int doc, int pati) {
        Common::docIndex = doc;
        Common::patiIndex = pati;
        StageRoad::stageEntered().AddListener(
            Engine::Action<int32_t, std::string>::Unowned([this](int32_t index, std::string) { Entered(index); }));
        StageRoad::stepBegun().AddListener(
            Engine::Action<int32_t, std::string>::Unowned([this](int32_t, std::string name) {
                steps.push_back({name, Now()});
            }));
        Engine::FrameLoop::AddHook(Engine::EFramePhase::Commit, Engine::HookPlace::STORAGE + 200, SOUND_WATCH, [this] {
            if (!SoundManager::Exist()) return;
            for (ESoundType channel : {ESoundType::Bgm, ESoundType::Narration, ESoundType::Effect, ESoundType::UI})
                for (auto* sound : SoundManager::Instance()->GetSounds(channel))
                    if (_seen.insert(sound->GetInstanceID()).second) sounds.push_back({sound->sourceData.key, Now()});
        });
        ASSERT_TRUE(Start("103.Virus", false, PlayScript()));
        while (Now() < 120 && Engine::SceneManager::GetActiveScene()->name() != "05.Lobby") StepFrames(1);
    }

    static double Now() { return Engine::Time::unscaledTimeAsDouble(); }

    // The look of the first virus under `path` of the stage object `stage`, "" when there is none.
    static std::string VirusLook(const char* stage, const char* path) {
        for (Engine::GameObject* root : Engine::SceneManager::GetActiveScene()->GetRootGameObjects())
            if (root->name() == stage)
                if (Engine::Transform* virus = root->transform()->Find(path))
                    if (auto* sk = virus->gameObject()->GetComponent<Engine::SkeletonAnimation>())
                        return sk->skeletonData().name;
        return {};
    }

    void Entered(int index) {
        stages.push_back({index, Now()});
        // Leaving the dish: the look the child found there.
        if (index == 4) found = VirusLook("VirusStage03", "MicroscopeView/Dish/Bacteria/Slot0/Virus");
        if (index != 5) return;
        // The ending: the kind the dish showed, and the look of the viruses the gun burnt.
        carried = Common::tempList;
        burnt = VirusLook("VirusStage04", "Scanner/Window/Bacteria/Slot0/Virus");
    }

    double FirstSound(const std::string& key) const {
        for (const Played& p : sounds)
            if (p.key == key) return p.at;
        return -1;
    }
    double LastSound(const std::string& key) const {
        double at = -1;
        for (const Played& p : sounds)
            if (p.key == key) at = p.at;
        return at;
    }
    int CountSound(const std::string& key) const {
        int n = 0;
        for (const Played& p : sounds) n += p.key == key;
        return n;
    }
    double StageAt(int index) const {
        for (const auto& [i, at] : stages)
            if (i == index) return at;
        return -1;
    }
    double StepAt(const std::string& name) const {
        for (const Played& p : steps)
            if (p.key == name) return p.at;
        return -1;
    }

    std::vector<std::pair<int, double>> stages;
    std::vector<Played> steps;
    std::vector<Played> sounds;
    std::vector<int32_t> carried;
    std::string found, burnt;

private:
    std::unordered_set<int> _seen;
};

TEST_P(VirusRoad, TheScriptPlaysTheWholeCureToTheLobby) {
    const auto [doc, pati] = GetParam();
    Play(doc, pati);
    const std::string patient = pati == 0 ? "donna" : "tom";
    ASSERT_EQ(Engine::SceneManager::GetActiveScene()->name(), "05.Lobby") << "the cure did not end";

    // The stages in their row, once each, the ending last.
    std::vector<int> order;
    for (const auto& [index, at] : stages) order.push_back(index);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));

    // What the stages' timings are when the child acts at once (the white fade lasts 0.8 s).
    struct Timing {
        const char* name;
        double at, from, after;
    } timings[] = {
        {"the swab step 6.5 s after the thermometer's hit", StepAt("Swab"), FirstSound("virus_temperature"), 6.5},
        {"the kit 6 s after the swab's hit and the fade", StageAt(2), FirstSound("virus_swap"), 6 + 0.8},
        {"the microscope once the rub gauge has gone and the view has zoomed out", StepAt("Microscope"),
         FirstSound("virus_chalet_swap_guage_disappear"), 0.5 + 0.8},
        {"the search 1.8 s after the microscope and the fade", StageAt(3), StepAt("Microscope"), 1.8 + 0.8},
        {"the monitor 2 s after the focus and the fade", StageAt(4), FirstSound("virus_microscope_screw_finish"),
         2 + 0.8},
        {"the gun 2.5 s after the spot was found", StepAt("Gun"), FirstSound("virus_scan_xray"), 2.5 - 0.8},
        {"the ending 4 s after the eighth kill and the fade", StageAt(5), LastSound("virus_laser_virus_die"), 4 + 0.8},
    };
    for (const Timing& t : timings) {
        EXPECT_GT(t.from, 0) << t.name;
        EXPECT_NEAR(t.at - t.from, t.after, CLOSE) << t.name;
    }
    EXPECT_EQ(CountSound("virus_laser_virus_die"), 8);

    // The virus kind the dish showed is the one the gun burnt.
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(found, "virus_" + std::to_string(carried[0]));
    EXPECT_EQ(burnt, found);

    // The chosen doctor's and patient's own voices. (The doctors' numbered lines come with the
    // language's bundle, which a cure started on its own has not loaded: the stages' tests hear them.)
    const std::string doctor = doc == 0 ? "pemo" : "rask", other = doc == 0 ? "rask" : "pemo";
    for (const std::string& key :
         {"virus_open_" + doctor + "_agree", "virus_open_" + patient, "virus_swap_" + patient + "_nosecheck",
          "virus_scan_" + patient + "_check", "virus_scan_" + patient + "_surprise", "virus_laser_" + patient + "_joy",
          "virus_end_" + patient, "virus_end_" + doctor})
        EXPECT_EQ(CountSound(key), 1) << key;
    EXPECT_EQ(CountSound("virus_end_" + other), 0);
    // The cues of the tools, in the order the child meets them.
    double previous = 0;
    for (const char* key :
         {"virus_temperature_plate_guide", "cold_temperature_up", "virus_swap_plate_guide", "virus_swap_cork",
          "virus_chalet_tube_plate_guide", "virus_chalet_swap", "virus_microscope_appear", "virus_microscope_button",
          "virus_microscope_find", "virus_microscope_screw", "virus_scan_xray_appear", "virus_scan_exclamtion",
          "virus_laser_plate_guide", "virus_laser_beem", "virus_laser_xray_disappear"}) {
        EXPECT_GT(FirstSound(key), previous) << key;
        previous = FirstSound(key);
    }

    EXPECT_EQ(Common::GetPrefsData(GameData::RESULT_EXP_KEY), 5);
    EXPECT_EQ(GameData::Instance()->resultExp, 5);
}

INSTANTIATE_TEST_SUITE_P(EveryDoctorAndPatient, VirusRoad,
                         ::testing::Values(std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}),
                         [](const auto& info) {
                             return std::string(info.param.first == 0 ? "Pemo" : "Rask") +
                                    (info.param.second == 0 ? "WithDonna" : "WithTom");
                         });

}  // namespace
}  // namespace App::Testing
