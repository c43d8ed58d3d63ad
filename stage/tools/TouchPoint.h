#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Collider2D;
class SkeletonAnimation;
class TypeRegistry;
}  // namespace Engine

// A tap marker: its looping "idle" animation starts after `delay`, and every "touch_point" beat
// of it sounds the guide.
class TouchPoint : public Engine::Behaviour {
public:
    static constexpr const char* IDLE = "idle";
    static constexpr const char* BEAT_EVENT = "touch_point";

    Engine::Ref<Engine::SkeletonAnimation> sk;
    float delay = 0;
    Engine::Ref<Engine::Collider2D> collider;
    std::string soundKey = "cold_temperature_guide";

    void Start() override;
    void OnDisable() override;

    static void RegisterType(Engine::TypeRegistry& registry);
};

// Listens to the marker's skeleton and enables its collider, as both markers do when they first
// run: each "touch_point" event plays `soundKey`.
void ListenToTouchPointBeats(Engine::Behaviour* owner, Engine::SkeletonAnimation* sk, Engine::Collider2D* collider,
                             const std::string& soundKey);
// What both markers do when switched off: track 0 cleared and "idle" set looping.
void RestTouchPoint(Engine::SkeletonAnimation* sk);
