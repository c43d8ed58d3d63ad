#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class BoxCollider2D;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Input {

class UserInput;

// The touch module's sample: two touch targets (a box and a polygon) that turn green when pressed
// and blue when released, dragged within a box, with every event and the pointer logged.
class SampleScene : public Engine::Behaviour {
public:
    Engine::Ref<UserInput> rectInput;
    Engine::Ref<UserInput> polygonInput;
    // Dragged objects stay inside it.
    Engine::Ref<Engine::BoxCollider2D> movableInput;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPressInput(UserInput* input);
    void OnReleaseInput(UserInput* input);
    void OnDragInput(UserInput* input);

    static void RegisterType(Engine::TypeRegistry& registry);
};

}  // namespace Tovix::Module::Input
