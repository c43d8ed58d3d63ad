#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Engine {
class GameObject;
class TypeRegistry;
}  // namespace Engine

// A follow preset: an object that the particles trail after, held at its start until played,
// then falling until it hits something, which puts it back at the start.
class FollowEffect : public Engine::Behaviour {
public:
    // Carries a 2-D rigid body.
    Engine::Ref<Engine::GameObject> objMain;

    void Start() override;
    void SetInit();
    void PlayEffect();

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Vector3 _vectorFirst{0, 3, 0};
    bool _listening = false;
};
