#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace Tovix::Module::Native {

// Receives the platform's answers; base of both bridge implementations.
class NativeEvent : public Engine::Behaviour {
public:
    Engine::Event<> introVideoEvent;

    void AddIntroVideoListener(Engine::Action<> callback) { introVideoEvent.AddListener(std::move(callback)); }
    void RemoveIntroVideoListener(const Engine::Action<>& callback) { introVideoEvent.RemoveListener(callback); }
};

}  // namespace Tovix::Module::Native
