// The lobby played in the game's own process by its play script from a fresh start: the scenes in
// their order, the cold patient taken through the cold cure, and back in the lobby the patient
// walking out cured, the pay of every cure counted once, the first medal kept and a new patient on
// the freed seat.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRun.h"
#include "engine/core/Action.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "hub/lobby/LobbyGauge.h"
#include "hub/lobby/LobbyManager.h"
#include "hub/lobby/LobbyPatient.h"
#include "hub/lobby/LobbyPatientManager.h"
#include "hub/sticker_book/StickerDataManager.h"
#include "stage/common/Common.h"
#include "stage/common/UISetter.h"
#include "stage/framework/GameData.h"
#include "stage/framework/SaveChar.h"

namespace App::Testing {
namespace {

constexpr const char* COLD = "101.Cold";
constexpr const char* LOBBY = "05.Lobby";
// The seat the script taps, and what every cure pays the lobby.
constexpr int SEAT = 1;
constexpr int CURE_PAY = 5;

class LobbyRoad : public GameRunTest {
protected:
    static std::vector<std::string> Script(const std::string& name = "lobby") {
        std::ifstream in(std::string(HOSPITAL_ASSETS_DIR) + "/road/" + name + ".input");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // A cure's own script, its times counted from now (the moment its scene is loaded).
    static bool PlayFromNow(const std::string& name) {
        std::ostringstream shifted;
        for (const std::string& line : Script(name)) {
            std::istringstream fields(line);
            double at = 0;
            if (line.empty() || line[0] == '#' || !(fields >> at)) continue;
            std::string rest;
            std::getline(fields, rest);
            shifted << (at + Now()) << rest << '\n';
        }
        return Engine::Headless::HeadlessInput::LoadScript(shifted.str());
    }
    static double Now() { return Engine::Time::unscaledTimeAsDouble(); }

    bool StepUntil(const std::function<bool()>& done, double seconds) {
        const double until = Now() + seconds;
        while (!done() && Now() < until) StepFrames(1);
        return done();
    }

    static LobbyPatient* Figure(const std::string& name) {
        auto* manager = Engine::FindFirstObjectOfType<LobbyPatientManager>(true);
        if (!manager) return nullptr;
        for (auto& figure : manager->patients)
            if (figure && figure->gameObject()->name() == name) return figure.Get();
        return nullptr;
    }
    static LobbyPatient* SeatedAt(int seat) {
        auto* manager = Engine::FindFirstObjectOfType<LobbyPatientManager>(true);
        if (!manager) return nullptr;
        for (auto& figure : manager->patients)
            if (figure && figure->sitIndex == seat && !figure->IsWalking() &&
                figure->transform()->parent()->gameObject()->activeSelf())
                return figure.Get();
        return nullptr;
    }

    std::vector<std::string> loaded;
    std::string coldPatient;
};

TEST_F(LobbyRoad, ThePlayScriptTakesTheColdPatientThroughTheColdCureAndBackToTheLobby) {
    ASSERT_TRUE(Start(LOBBY, false, Script()));
    Engine::SceneManager::sceneLoaded().AddListener(
        Engine::Action<std::string>::Unowned([this](const std::string& scene) { loaded.push_back(scene); }));
    UISetter::sceneMoveStarted().AddListener(Engine::Action<std::string, UISetter::ScreenEffectType>::Unowned(
        [this](const std::string& scene, UISetter::ScreenEffectType) {
            if (scene != COLD) return;
            // The cure is told which of its two patients the child picked.
            const GameData* game = GameData::Instance();
            coldPatient = game->curePati[0][Common::patiIndex == 1 ? 1 : 0];
            LobbyPatient* figure = Figure(coldPatient);
            EXPECT_TRUE(figure && figure->disease == 0 && figure->sitIndex == SEAT) << coldPatient;
        }));
    ASSERT_TRUE(StepUntil([this] { return !loaded.empty() && loaded.back() == COLD; }, 60));
    ASSERT_TRUE(StepUntil([this] { return loaded.back() == LOBBY; }, 150)) << "the cold cure ends in the lobby";
    EXPECT_EQ(loaded, (std::vector<std::string>{"110.Allergy", LOBBY, "105.Ear", LOBBY, COLD, LOBBY}));

    StepFrames(8);
    LobbyPatient* cured = Figure(coldPatient);
    ASSERT_NE(cured, nullptr);
    EXPECT_TRUE(cured->IsWalking()) << "the cured patient walks out";
    EXPECT_EQ(cured->sk->CurrentAnimationName(0), cured->AniName("walk_done"));
    StepSeconds(1.6);
    // The second cure filled the first stretch and what it paid beyond it was lost: the first
    // medal's 8, then the cold cure's 5 on the next stretch.
    const int firstStretch = GameData::Instance()->exp[0];
    EXPECT_EQ(Common::GetPrefsData(LobbyManager::ALL_EXP_KEY), firstStretch + CURE_PAY);
    using Tovix::Module::StickerBook::Scripts::StickerDataManager;
    auto* store = Engine::FindFirstObjectOfType<StickerDataManager>(true);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->IsOwn(0) && store->IsAttaced(0, 0)) << "the first medal is kept";
    StepSeconds(6);
    EXPECT_FALSE(cured->transform()->parent()->gameObject()->activeSelf()) << "gone through the door";
    LobbyPatient* newcomer = SeatedAt(SEAT);
    ASSERT_NE(newcomer, nullptr) << "a new patient sat down";
    EXPECT_NE(newcomer->gameObject()->name(), coldPatient);
    EXPECT_EQ(Common::GetPrefsData(GameData::RESULT_EXP_KEY), 0);
}

TEST_F(LobbyRoad, AColdPatientTappedOnAFreshStartIsCuredByTheColdCuresScriptAndPaysFive) {
    ASSERT_TRUE(Start(LOBBY, false, {"4.5 press 320 425", "4.6 release 320 425"}));
    // Bell waits with a cold on the seat tapped, the others with ailments of their own.
    GameData* game = GameData::Instance();
    const auto& names = game->patientList;
    const auto id = [&names](const char* name) {
        return static_cast<int32_t>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    game->savePati = std::vector<SaveChar>{
        {id("tom"), 11}, {id("bell"), 0}, {id("donna"), 2}, {id("jackjack"), 3}, {id("lala_small"), 1}};
    Engine::SceneManager::sceneLoaded().AddListener(
        Engine::Action<std::string>::Unowned([this](const std::string& scene) {
            loaded.push_back(scene);
            if (scene == COLD) {
                EXPECT_TRUE(PlayFromNow("cold"));
            }
        }));
    ASSERT_TRUE(StepUntil([this] { return !loaded.empty(); }, 8));
    ASSERT_EQ(loaded[0], COLD);
    EXPECT_EQ(Common::patiIndex, 0) << "the cure is told which of its two patients came";
    ASSERT_TRUE(StepUntil([this] { return loaded.back() == LOBBY; }, 120)) << "the cold cure ends in the lobby";

    StepFrames(8);
    LobbyPatient* bell = Figure("bell");
    ASSERT_NE(bell, nullptr);
    EXPECT_TRUE(bell->IsWalking()) << "the cured patient walks out";
    EXPECT_EQ(bell->sk->CurrentAnimationName(0), bell->AniName("walk_done"));
    StepSeconds(1.6);
    EXPECT_EQ(Common::GetPrefsData(LobbyManager::ALL_EXP_KEY), CURE_PAY);
    EXPECT_EQ(game->allExp, CURE_PAY);
    StepSeconds(1);
    auto* gauge = Engine::FindFirstObjectOfType<LobbyGauge>(true);
    ASSERT_NE(gauge, nullptr);
    EXPECT_NEAR(gauge->gaugePos->position().x, gauge->TargetPosition().x, 0.05) << "the gauge moved";
    EXPECT_GT(gauge->gaugePos->position().x, gauge->movePos[0]->position().x + 1);
    StepSeconds(5);
    EXPECT_FALSE(bell->transform()->parent()->gameObject()->activeSelf()) << "gone through the door";
    LobbyPatient* newcomer = SeatedAt(SEAT);
    ASSERT_NE(newcomer, nullptr) << "a new patient sat down";
    EXPECT_NE(newcomer->gameObject()->name(), "bell");
    EXPECT_EQ(Common::GetPrefsData(GameData::RESULT_EXP_KEY), 0);
    EXPECT_EQ(game->normalCureCountForEmergency, 1);
}

}  // namespace
}  // namespace App::Testing
