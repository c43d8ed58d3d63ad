#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "stage/framework/BaseLifeCycle.h"

namespace Engine {
class Transform;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Sound {
class SoundSourceData;
}

class ObjectHand;
class Popup;

// The host of one side game: it opens the game's popup over the lobby, plays the game's steps in
// order and, after the last, pays the lobby its experience and closes the popup. The first step
// starts while the popup is still opening; the hand comes up with the lobby's doctor once it is open.
class WindowStage : public BaseLifeCycle {
public:
    static constexpr int32_t SIDE_GAME_EXP = 2;

    Engine::Ref<Popup> popup;
    Engine::Ref<ObjectHand> hand;
    // Takes touches over the popup until a step starts.
    Engine::Ref<Engine::GameObject> block;
    std::vector<Engine::Ref<Engine::Transform>> objs;
    int32_t count = 0;
    Engine::Action<> act;

    using BaseLifeCycle::Init;
    void Init(int32_t index, Engine::Action<> callback) override;
    // Shows exactly the step at `index`; -1 hides them all.
    void SetStep(int32_t index);
    void InitStep();

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void Next();
};

// A side game played on its own scene rather than inside the lobby: it loads the game's sound table
// and starts the host, which on finishing sends the child back to the lobby.
class SideGameScene : public Engine::Behaviour {
public:
    Engine::Ref<BaseLifeCycle> host;
    std::shared_ptr<Tovix::Module::Sound::SoundSourceData> soundSourceData;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void RegisterType(Engine::TypeRegistry& registry);
};

namespace SideGames {
// What every side game does as it ends: withdraw the lobby's offers and, inside the lobby, have its
// side-game slots (`slots`, any component with a SetObject method) show their new looks.
void WithdrawOffer(Engine::Behaviour* slots);
}  // namespace SideGames
