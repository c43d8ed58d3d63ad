/*
 * Fills the game's fixed tables on construction and answers small questions about them. The tables
 * refer to each other by position and by patient name, so an entry added, moved or renamed in one
 * has to be followed in the others.
 */
#include "stage/framework/GameData.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/TypeRegistry.h"

// Row p of `patientCureList` belongs to `patientList[p]`. Row 0, {0, 3, 9, 11}, is "rou", who
// accordingly appears in rows 0, 3, 9 and 11 of `curePati`.
GameData::GameData()
    : cureName{"cold",    "stomachache", "virus",  "bone",      "ear",    "nose",    "thorn", "eyes", "skin",
               "allergy", "honeybee",    "spider", "butterfly", "health", "octopus", "fire",  "love"},
      cureScene{"101.Cold",      "102.Stomachache", "103.Virus", "104.Bone",    "105.Ear",      "106.Nose",
                "107.Thorn",     "108.Eyes",        "109.Skin",  "110.Allergy", "111.HoneyBee", "112.Spider",
                "113.Butterfly", "114.Health",      "201.Run",   "202.Octopus", "203.Fire",     "204.Love"},
      curePati{{"bell", "rou"},        {"lala_small", "tom"}, {"donna", "tom"},     {"rou", "jackjack"},
               {"bell", "lala_small"}, {"elon", "jackjack"},  {"bell", "donna"},    {"elon", "tom"},
               {"bob", "elon"},        {"elon", "rou"},       {"bell", "jackjack"}, {"rou", "tom"},
               {"donna", "jackjack"},  {"bob", "martha"},     {"nico", "sean"},     {"jackson", "nico"},
               {"black", "bob"}},
      patientList{"rou", "bell",   "tom",  "jackjack", "elon",    "donna", "lala_small",
                  "bob", "martha", "sean", "nico",     "jackson", "black"},
      patientCureList{{0, 3, 9, 11},      {0, 4, 6, 10},     {1, 2, 7, 11},    {3, 5, 10, 12},   {5, 7, 8, 9},
                      {2, 6, 12, -1},     {1, 4, -1, -1},    {8, 13, 116, -1}, {13, -1, -1, -1}, {114, -1, -1, -1},
                      {114, 115, -1, -1}, {115, -1, -1, -1}, {116, -1, -1, -1}},
      exp{8, 8, 8, 9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12, 12},
      emergencyList{{14, 9}, {15, 10}, {16, 12}, {14, 10}, {15, 11}, {16, 7}} {}

void GameData::SetNextScene(const std::string& str) { nextScene = str; }

int32_t GameData::GetPatiId(int32_t sceneId, const std::string& paitName) const {
    // The id indexes `curePati`, not `cureScene`, so 16 is the last valid one; others are logged
    // and answered with 0.
    if (sceneId < 0 || sceneId >= static_cast<int32_t>(curePati.size())) {
        Engine::Debug::LogError("GameData.GetPatiId: no cure " + std::to_string(sceneId));
        return 0;
    }
    const std::array<std::string, 2>& row = curePati[sceneId];
    if (row[0] == paitName) return 0;
    // A name found in neither column gives 0 without a log entry, the same answer as for the first
    // column.
    return row[1] == paitName ? 1 : 0;
}

void GameData::ClearMinigameData() {
    // 12 becomes 2, while 0 to 9 and the -1 of an unused slot stay as they are, so a second call
    // changes nothing.
    for (int32_t& slot : minigameData)
        if (slot > 9) slot %= 10;
}

void GameData::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<GameData>("GameData").Base<Engine::Behaviour>();
}
