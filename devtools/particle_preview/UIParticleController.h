#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class GameObject;
class Prefab;
class Toggle;
class TypeRegistry;
}  // namespace Engine

// The play panel of the particle preview: shows one preset at a time in the middle of the
// screen, stopped until play is pressed, and switches it between looping and one-shot.
class UIParticleController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Button> btnPlay;
    Engine::Ref<Engine::Toggle> toggleLooping;

    void Start() override;
    void SetInit();
    void SetListeners();
    // Replaces the shown instance by a stopped copy of the template; nothing for none.
    void MakeParticle(const std::shared_ptr<Engine::Prefab>& objParticle);
    // Plays the shown instance from its start.
    void PlayParticle();
    void OnLoopingChanged(bool isOn);

    Engine::GameObject* particleObject() const { return _particleObj.Get(); }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Ref<Engine::GameObject> _particleObj;
};
