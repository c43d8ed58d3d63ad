#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Dropdown;
class GameObject;
class Transform;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Sound {
class SoundSourceData;
}
namespace Tovix::Module::StickerBook::Scripts {
class StickerDataManager;
class StickerResourceData;
}  // namespace Tovix::Module::StickerBook::Scripts

class BaseLifeCycle;
class LobbyBoard;
class LobbyCollectEffect;
class LobbyDoctorManager;
class LobbyGauge;
class LobbyMiniGameManager;
class LobbyPatientManager;
class LobbyTelephone;

// The lobby "05.Lobby", the hub every cure, side game and the sticker book lead back to. Its
// start routine takes the experience a finished scene stored in "resultExp", counts a finished
// cure, brings in the doctor in turn and the waiting patients, fills the gauge and, when a stretch
// of it is full, awards that medal: a sticker of the sticker book's first map, which flies onto
// the lobby's board. It owns the buttons to the side games, the drug room and the sticker book,
// and decides when the emergency telephone rings.
class LobbyManager : public Engine::Behaviour {
public:
    static constexpr const char* ALL_EXP_KEY = "allExp";
    static constexpr const char* GAUGE_CHECK_KEY = "LobbyGaugeCheck";
    static constexpr int32_t FULL_EXP = 150;
    static constexpr const char* BGM_KEY = "bgm_contents";
    static constexpr const char* GAUGE_UP_KEY = "contetnts_guage_up";
    static constexpr const char* REWARD_KEY = "contetnts_reward_01";
    static constexpr const char* COLLECTION_KEY = "contetnts_reward_02";
    static constexpr const char* BOARD_KEY = "contetnts_reward_board";
    static constexpr const char* EMERGENCY_FORMAT = "contetnts_emergency_{0}";
    static constexpr float EXP_DELAY = 1.5f;
    static constexpr float PRESENTATION_DELAY = 1;
    // Cures counted since the last call after which the telephone rings.
    static constexpr int32_t CURES_BEFORE_CALL = 3;
    static constexpr int32_t EMERGENCY_ROWS = 6;
    // OnClick's buttons: 0 to 2 the side games in the lobby, then the drug room and the book.
    static constexpr int32_t DRUG_ROOM_BUTTON = 3;
    static constexpr int32_t STICKER_BOOK_BUTTON = 4;

    std::shared_ptr<Tovix::Module::Sound::SoundSourceData> soundSourceData;
    std::vector<Engine::Ref<BaseLifeCycle>> popupPlay;
    Engine::Ref<LobbyPatientManager> patientManager;
    Engine::Ref<LobbyTelephone> telephoneManager;
    Engine::Ref<LobbyDoctorManager> docManagert;
    Engine::Ref<LobbyMiniGameManager> miniGameManager;
    Engine::Ref<LobbyBoard> boardManager;
    Engine::Ref<LobbyGauge> gauge;
    Engine::Ref<Tovix::Module::StickerBook::Scripts::StickerDataManager> stickerManager;
    std::shared_ptr<Tovix::Module::StickerBook::Scripts::StickerResourceData> stickerResourceData;
    Engine::Ref<LobbyCollectEffect> collectEffect;
    Engine::Ref<Engine::GameObject> block;
    Engine::Ref<Engine::GameObject> boardEffect;
    std::vector<Engine::Ref<Engine::Transform>> effectStartPos;
    std::string aniName;
    std::vector<Engine::Ref<Engine::Dropdown>> emergencyInfo;
    bool madalEffect = false;

    void Awake() override;
    void Start() override;

    void SetBlock(bool value);
    void OnClick(int32_t index);
    void CalculationExp(Engine::Action<> action = {});
    void SetGauge();
    void CheckTelephone();
    void SetTelephone();
    void MakeTailEffect(const Engine::Vector3& startPos);
    void PlayEffect(Engine::Action<> callback);

    // Developers' controls.
    void FullExp();
    void AddExp();
    void ResetData();
    void TestMiniGame();
    void TestEmergence();

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Routine Init();
    void PresentMedal(int32_t m, Engine::Vector3 pos);
    void MedalLanded();
    void RingTelephone(int32_t index);
    void SideGameEnded(int32_t index);
    Engine::Vector3 StartPoint(size_t index) const;
    static void StoreResultExp(int32_t value);

    Engine::Coroutine _tail;
    // Medal presentations begun in this visit.
    int32_t _medalsBegun = 0;
    // Whether this visit's payment has been counted, and whether the doctor's greeting ended
    // before it was.
    bool _expCounted = false;
    bool _greetedBeforeCount = false;
};
