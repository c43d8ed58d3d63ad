#pragma once

#include <string>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine {
class Text;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::ScreenEffect {

// Drives the module's sample scene: runs every fade, the spotlight and each loading overlay in
// turn, naming the one on show in `label`, and starts over.
class ScreenEffectShowcase : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Text> label;
    // Seconds each loading overlay stays up, and the rest between two effects.
    float holdSeconds = 2.0f;
    float pauseSeconds = 0.5f;
    bool loop = true;

    void Start() override;

    const std::string& currentStep() const { return _currentStep; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Routine CShowcase();
    void Step(const std::string& name);
    // A callback that marks the running step as done.
    Engine::Action<> Done();

    std::string _currentStep;
    bool _stepDone = false;
};

}  // namespace Tovix::Module::ScreenEffect
