#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class Dropdown;
class Transform;
class TypeRegistry;
}  // namespace Engine

class LobbyGauge;
class LobbyManager;
class LobbyPatient;
class LobbyTelephone;
class RandArr;

// The waiting room: five seats, nine patients taking turns on them with an ailment no other
// waiting patient has, the places kept for the next visit, the patient back from a cure walking
// out dressed with what the cure gave it and a new one coming in, two seated patients acting up
// every 5 s, and a tap on a patient taking the child to that ailment's cure.
class LobbyPatientManager : public Engine::Behaviour {
public:
    static constexpr int32_t SEATS = 5;
    // Figures 0 to 8 wait; the others come only back from an emergency cure.
    static constexpr int32_t WAITING_FIGURES = 9;
    static constexpr int32_t LALA_SMALL = 6;
    static constexpr int32_t MARTHA = 8;
    static constexpr const char* SELECT_KEY = "contents_character_select";
    static constexpr const char* IDLE_KEY_FORMAT = "contents_{0}_idle_2_{1}";
    static constexpr float IDLE_PAIR_SECONDS = 5;
    static constexpr float NEXT_PATIENT_SECONDS = 1;
    static constexpr float LEAVE_SPEED = 2;
    static constexpr double LEAVE_SECONDS = 1.5;

    Engine::Ref<LobbyManager> lobbyManager;
    Engine::Ref<LobbyTelephone> telephoneManager;
    Engine::Ref<LobbyGauge> gauge;
    std::vector<Engine::Ref<LobbyPatient>> patients;
    // [0] the way in to seats 0 to 2, [1] to seats 3 and 4, [2] where a leaving patient starts.
    std::vector<Engine::Ref<Engine::Transform>> startPos;
    // [0..4] the seats, [5] where a leaving patient is gone.
    std::vector<Engine::Ref<Engine::Transform>> sitPos;
    Engine::Ref<RandArr> diseaseArr;
    Engine::Ref<RandArr> randArr;
    Engine::Ref<Engine::Dropdown> doneDropdown;
    std::vector<Engine::Ref<Engine::Dropdown>> patiInfo;

    std::array<int32_t, 6> sitOrder{31, 31, 31, 35, 35, 28};
    std::array<int32_t, 5> startPosIndex{0, 0, 0, 1, 1};
    std::array<bool, 5> canSit{true, true, true, true, true};
    Engine::Action<bool> setBlock;
    Engine::Sequence seq;
    bool isOutPati = false;
    bool isPlaySound = true;
    bool isFinish = true;

    void Init(Engine::Action<bool> act, Engine::Action<> callback);
    void CreatePati();
    void SetSequence();
    LobbyPatient* GetRandomPatient();
    void SetPatientSit(LobbyPatient* pati, int32_t index);
    void SetPatientWalk(LobbyPatient* pati, int32_t disease);
    void GoOutChracter(const std::string& str, int32_t type);
    void MoveScene(LobbyPatient* pati);
    void SavePati(int32_t index, int32_t charId, int32_t disease);
    void DeleteSavePati(int32_t index);
    void ClearSitIndex(int32_t index);
    bool CheckEmptySit() const;
    bool CheckCure(int32_t index) const;
    void SetUserInput(bool value);

    // Developers' controls.
    void TestCreatePati();
    void TestDone();

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    static constexpr int32_t NO_AILMENT = -1;

    void OnTap(LobbyPatient* pati);
    // The figure walks out of the lobby from where leaving patients start, freeing its seat.
    void WalkOut(LobbyPatient* pati, int32_t type);
    // The first entry of the patient's ailments, in a fresh shuffle of the columns, that
    // `accept` takes; NO_AILMENT when none does.
    int32_t PickAilment(int32_t charId, const std::function<bool(int32_t)>& accept);
    void IdlePair();
    bool Shown(int32_t figure) const;
    // The figure's place in GameData::patientList, -1 when its name is not there.
    static int32_t CharId(const LobbyPatient* pati);
    Engine::Vector3 Point(const std::vector<Engine::Ref<Engine::Transform>>& list, size_t i) const;

    Engine::Coroutine _tail;
};
