#pragma once

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Camera;
class TypeRegistry;
}  // namespace Engine

// Watches the pointer for a swipe to the right that starts on this object's own collider, the
// child's push against the bottle's cork: more than 4 pixels to the right of where the press began
// counts once per press, through TryOpen.
class ColdStage03Liquid : public Engine::Behaviour {
public:
    static constexpr float SWIPE = 4;

    Engine::Ref<Engine::Camera> cam;
    bool isTouch = false;
    // The pointer's screen position at the press.
    Engine::Vector3 touchPos;
    Engine::Action<> TryOpen;

    void Start() override;
    void Update() override;
    void EndDrag();

    static void RegisterType(Engine::TypeRegistry& registry);
};
