#pragma once

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Transform;
class TypeRegistry;
}  // namespace Engine

// A bar that runs down over a given time and then pops away. The gauge stays switched on at
// scale 0 once gone.
class GaugeTimer : public Engine::Behaviour {
public:
    // Moved to local x 0 over the timer's time; the scene sets where it starts.
    Engine::Ref<Engine::Transform> red;

    void AppearGauge();
    void StartAni(float timer, Engine::Action<> callback = {});
    void DisappearGauge(Engine::Action<> callback = {});

    static void RegisterType(Engine::TypeRegistry& registry);
};
