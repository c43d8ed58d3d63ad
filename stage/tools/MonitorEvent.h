#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class SkeletonAnimation;
class TypeRegistry;
}  // namespace Engine

// A monitor's beep: every "machine_monitor" event of its animation plays `soundKey`, but only while
// the tool using the monitor keeps `soundPlay` set.
class MonitorEvent : public Engine::Behaviour {
public:
    static constexpr const char* EVENT_NAME = "machine_monitor";

    Engine::Ref<Engine::SkeletonAnimation> sk;
    std::string soundKey;
    bool soundPlay = false;

    void Start() override;

    static void RegisterType(Engine::TypeRegistry& registry);
};
