#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine {
class Collider2D;
class SkeletonAnimation;
class TypeRegistry;
}  // namespace Engine

// A tap marker that plays its "idle" animation once every `delay` real seconds, sounding the
// guide on each "touch_point" beat.
class TouchPointDelay : public Engine::Behaviour {
public:
    Engine::Ref<Engine::SkeletonAnimation> sk;
    Engine::Ref<Engine::Collider2D> collider;
    // Seconds between beats.
    float delay = 4;
    std::string soundKey = "cold_temperature_guide";

    void Start() override;
    void OnDisable() override;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Routine CBeat();
};
