#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace Engine {
class SkeletonAnimation;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Input {
class UserInput;
}

// One patient figure of the lobby: the ailment it comes with, the seat it takes, and its walks
// in to a seat and out of the lobby. The figure's object name is the patient's name and its
// parent is shown while the patient is in the lobby.
class LobbyPatient : public Engine::Behaviour {
public:
    // How a walk ends: seated, or gone out cured or still unwell.
    enum EWalk : int32_t { SIT = 0, CURED = 1, NOT_CURED = 2 };
    static constexpr float ARRIVED = 0.2f;
    static constexpr int32_t BAND_SLOTS = 4;

    int32_t disease = -1;
    int32_t sitIndex = -1;
    Engine::Ref<Engine::SkeletonAnimation> sk;
    float speed = 3;

    void Awake() override;

    Tovix::Module::Input::UserInput* UserInput();
    void StartWalk(const Engine::Vector3& startPos, const Engine::Vector3& endPos, int32_t order, int32_t type,
                   Engine::Action<> act, Engine::Action<> sitCallback);
    void SetSit(const Engine::Vector3& endPos, int32_t order);
    std::string DiseaseName() const;
    // "<lobby prefix>/<state>_<ailment>".
    std::string AniName(const std::string& state) const;

    bool IsWalking() const { return _walk.IsRunning(); }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Routine CWalk(Engine::Vector3 startPos, Engine::Vector3 endPos, int32_t order, int32_t type,
                          Engine::Action<> act, Engine::Action<> sitCallback);
    // What the cure left in Common::tempList: plasters after the thorn and octopus cures, glasses
    // after the eyes cure.
    void Dress();
    void SetOrder(int32_t order);
    void SetTouch(bool value);

    Engine::Ref<Tovix::Module::Input::UserInput> _userInput;
    Engine::Coroutine _walk;
};
