#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "modules/core/Singleton.h"
#include "stage/framework/SaveChar.h"

namespace Engine {
class TypeRegistry;
}

// The game's fixed tables and the progress of this run of the app, for as long as the process
// lives. Nothing of it is stored on the device: a finished scene pays the lobby through the stored
// setting RESULT_EXP_KEY, which the lobby copies into `resultExp`.
class GameData : public Tovix::Module::Core::PersistentSingleton<GameData> {
public:
    static constexpr const char* RESULT_EXP_KEY = "resultExp";

    std::string Home = "3.Home";
    std::string Intro = "04.Intro";
    std::string Lobby = "05.Lobby";
    std::string Drugroom = "10.Drugroom";
    std::string RunGame = "201.Run";
    std::string Reward = "StickerMap01";

    // Row d is cure d; `curePati[d]` holds its two patients by patient index. The run game sits
    // at 14 in `cureScene`, so an emergency cure d (14 to 16) has its scene at d + 1.
    std::vector<std::string> cureName;
    std::vector<std::string> cureScene;
    std::vector<std::array<std::string, 2>> curePati;
    // The ailments each patient can come with; -1 an empty cell, 100 + d an emergency only.
    std::vector<std::string> patientList;
    std::vector<std::array<int32_t, 4>> patientCureList;
    // Experience of each of the lobby gauge's medal stretches.
    std::vector<int32_t> exp;

    int32_t rewardEffect = -1;
    bool checkIntro = false;
    int32_t nowDocter = 1;
    bool normalCure = false;
    int32_t normalCureCountForEmergency = 0;
    int32_t normalCureCountForMinigame = 0;
    int32_t emergencyChance = 0;
    int32_t emergencyIndex = -1;
    // Per side-game slot: the variant in the units digit, +10 while it is on offer.
    std::array<int32_t, 4> minigameData{0, 0, 0, -1};
    // Each call a cure index and a patient index.
    std::vector<std::array<int32_t, 2>> emergencyList;
    int32_t allExp = 0;
    int32_t resultExp = 0;
    // Unset until some scene sets them: readers check first.
    std::optional<std::string> nextScene;
    std::optional<std::string> runChar;
    std::optional<std::vector<SaveChar>> savePati;
    std::optional<std::string> preScene;
    std::optional<std::vector<int32_t>> miniGameRand;
    int32_t miniGameIndex = 0;
    std::vector<int32_t> patiSequenceList;

    GameData();

    void SetNextScene(const std::string& str);
    // Which column of the cure's row holds that patient: 1 for the second, else 0.
    int32_t GetPatiId(int32_t sceneId, const std::string& paitName) const;
    // Withdraws every side game on offer, keeping its variant.
    void ClearMinigameData();

    static void RegisterType(Engine::TypeRegistry& registry);
};
