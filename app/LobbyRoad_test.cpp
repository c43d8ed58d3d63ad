// The lobby played in the game's own process by its play script from a fresh start: the scenes in
// their order, the cold patient taken through the cold cure, and back in the lobby the patient
// walking out cured, the pay of every cure counted once, the first medal kept and a new patient on
// the freed seat. And each side game put on offer, opened from its slot and played over the lobby
// by its own script.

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
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "hub/lobby/LobbyGauge.h"
#include "hub/lobby/LobbyManager.h"
#include "hub/lobby/LobbyMiniGameManager.h"
#include "hub/lobby/LobbyPatient.h"
#include "hub/lobby/LobbyPatientManager.h"
#include "hub/lobby/LobbyTest.h"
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
    // A cure's own script, from now: it waits for the cure's stages itself.
    static bool PlayFromNow(const std::string& name) {
        return Engine::Headless::HeadlessInput::LoadScriptFile(std::string(HOSPITAL_ASSETS_DIR) + "/road/" + name +
                                                               ".input");
    }
    // The touches of a side game's own script, timed from `start`.
    static std::string Shifted(const std::string& name, double start) {
        return LobbyTesting::ScriptFrom(std::string(HOSPITAL_ASSETS_DIR) + "/road/" + name + ".input", start);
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

// A side game on offer, the slot the child taps for it and the look the slot takes once it is played.
struct SideGameCase {
    const char* name;
    int slot;
    const char* offer;      // the slot's touch target
    const char* host;       // the game's host in the lobby
    const char* script;     // the game's own play script, timed from its start
    const char* shown;      // shown once played
    const char* hidden;     // hidden once played, or null
    const char* animation;  // of `shown` once played, or null
};

const SideGameCase SIDE_GAMES[] = {
    {"Window", LobbyMiniGameManager::WINDOW, "Lobby/SideGames/WindowOffer", "Lobby/SideGameHosts/Window",
     "window_cleaning", "Lobby/SideGames/Window", nullptr, "idle_clean"},
    {"Floor", LobbyMiniGameManager::FLOOR, "Lobby/SideGames/FloorOffer", "Lobby/SideGameHosts/Floor", "floor_cleaning",
     "Lobby/SideGames/Floor/Clean", "Lobby/SideGames/Floor/Mess", nullptr},
    {"FlowerPot", LobbyMiniGameManager::FLOWER_POT, "Lobby/SideGames/FlowerPotOffer", "Lobby/SideGameHosts/FlowerPot",
     "flower_pot", "Lobby/SideGames/FlowerPot/Plant0", "Lobby/SideGames/FlowerPot/Plant1", "new"},
};

class LobbySideGameRoad : public LobbyRoad, public ::testing::WithParamInterface<SideGameCase> {
protected:
    // Hidden objects too, below the lobby's root.
    static Engine::GameObject* Find(const std::string& path) {
        const size_t slash = path.find('/');
        Engine::GameObject* root = Engine::GameObject::Find(path.substr(0, slash));
        Engine::Transform* found = root ? root->transform()->Find(path.substr(slash + 1)) : nullptr;
        return found ? found->gameObject() : nullptr;
    }
    // Where the child touches to hit `object`, in the scripts' pixels (origin top left).
    static std::string ScreenOf(const Engine::GameObject* object) {
        const Engine::Vector3 s = Engine::Camera::main()->WorldToScreenPoint(object->transform()->position());
        std::ostringstream at;
        at << s.x << ' ' << (Engine::Screen::height() - s.y);
        return at.str();
    }
};

TEST_P(LobbySideGameRoad, TheSlotOnOfferOpensTheGameOverTheLobbyWhichPaysTwoAndGivesTheLobbyBack) {
    const SideGameCase& c = GetParam();
    ASSERT_TRUE(Start(LOBBY, false));
    auto* lobby = Engine::FindFirstObjectOfType<LobbyManager>(true);
    auto* slots = Engine::FindFirstObjectOfType<LobbyMiniGameManager>(true);
    ASSERT_TRUE(lobby && slots && lobby->block);
    ASSERT_TRUE(StepUntil([lobby] { return !lobby->block->activeSelf(); }, 20)) << "the lobby greets and is touchable";
    // The game on offer, the pot with its first plant.
    GameData* game = GameData::Instance();
    game->minigameData = {0, 0, 0, 0};
    game->minigameData[static_cast<size_t>(c.slot)] = LobbyMiniGameManager::ON_OFFER;
    slots->SetObject();
    Engine::GameObject* offer = Find(c.offer);
    Engine::GameObject* host = Find(c.host);
    ASSERT_TRUE(offer && host);
    ASSERT_TRUE(offer->activeSelf());
    ASSERT_FALSE(host->activeSelf()) << "no game is open before the tap";
    const double tap = Now() + 0.1;
    std::ostringstream script;
    script << tap << " press " << ScreenOf(offer) << '\n' << (tap + 0.05) << " release " << ScreenOf(offer) << '\n';
    ASSERT_TRUE(Engine::Headless::HeadlessInput::LoadScript(script.str() + Shifted(c.script, tap)));
    ASSERT_TRUE(StepUntil([host] { return host->activeSelf(); }, 1)) << "the slot opens its game";
    EXPECT_TRUE(lobby->block->activeSelf()) << "the lobby waits while the game plays";

    ASSERT_TRUE(StepUntil([] { return Common::GetPrefsData(GameData::RESULT_EXP_KEY) == 2; }, 80))
        << "the game is played to its end and pays 2";
    EXPECT_FALSE(LobbyMiniGameManager::OnOffer(c.slot)) << "the offer is withdrawn";
    EXPECT_FALSE(offer->activeSelf());
    Engine::GameObject* shown = Find(c.shown);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->activeSelf()) << "the slot shows its game done";
    if (c.hidden) {
        EXPECT_FALSE(Find(c.hidden)->activeSelf());
    }
    if (c.animation) {
        auto* sk = shown->GetComponent<Engine::SkeletonAnimation>();
        ASSERT_NE(sk, nullptr);
        EXPECT_EQ(std::string(sk->CurrentAnimationName(0)), c.animation);
    }

    ASSERT_TRUE(StepUntil([lobby] { return !lobby->block->activeSelf(); }, 10)) << "the lobby is touchable again";
    EXPECT_FALSE(host->activeSelf()) << "the game's popup is gone";
    EXPECT_EQ(Common::GetPrefsData(LobbyManager::ALL_EXP_KEY), 2);
    EXPECT_EQ(game->allExp, 2);
    EXPECT_EQ(Common::GetPrefsData(GameData::RESULT_EXP_KEY), 0) << "the pay is counted once";
}

INSTANTIATE_TEST_SUITE_P(SideGames, LobbySideGameRoad, ::testing::ValuesIn(SIDE_GAMES),
                         [](const ::testing::TestParamInfo<SideGameCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace App::Testing
