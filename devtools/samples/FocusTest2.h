#pragma once

#include <memory>

#include "engine/core/Behaviour.h"

namespace Engine {
class Texture2D;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::ScreenEffect {

// The second spotlight sample: the mouse wheel sizes the spotlight, the pointer moves it.
class FocusTest2 : public Engine::Behaviour {
public:
    float wheelSpeed = 10;
    std::shared_ptr<Engine::Texture2D> texture2D;

    void Start() override;
    void Update() override;

    float scroll() const { return _scroll; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    float _scroll = 0;
};

}  // namespace Tovix::Module::ScreenEffect
