#pragma once

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class SpriteRenderer;
class Transform;
class TypeRegistry;
}  // namespace Engine

// A panel in the scene that pops in over a dim and out again. The dim's touch target takes every
// touch behind the panel from the start of Appear to the end of Disappear.
class Popup : public Engine::Behaviour {
public:
    static constexpr const char* OPEN_KEY = "butterfly_bloom_popup";
    static constexpr const char* CLOSE_KEY = "butterfly_bloom_popup_close";
    static constexpr float POP = 0.5f;
    static constexpr float DIM = 0.5f;

    // The dim, carrying the blocking touch target.
    Engine::Ref<Engine::SpriteRenderer> back;
    Engine::Ref<Engine::Transform> popup;

    virtual void Appear(Engine::Action<> act = {});
    virtual void Disappear(Engine::Action<> act = {});

    static void RegisterType(Engine::TypeRegistry& registry);
};
