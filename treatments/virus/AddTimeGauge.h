#pragma once

#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Transform;
class TypeRegistry;
}  // namespace Engine

// A gauge that fills with time spent at a task: each call adds the time the caller counted, the
// marker slides from its start mark to its end mark, and once `maxTime` is reached the gauge
// shrinks away a second later and calls back. Times added at once may also call back on the way.
class AddTimeGauge : public Engine::Behaviour {
public:
    static constexpr const char* GONE_KEY = "virus_chalet_swap_guage_disappear";
    static constexpr float POP = 0.5f;
    static constexpr float GONE_AFTER = 1;

    // The gauge's root, popped in and out.
    Engine::Ref<Engine::Transform> gaugeScale;
    // The moving marker and its start and end marks.
    Engine::Ref<Engine::Transform> gaugePos;
    std::vector<Engine::Ref<Engine::Transform>> movePos;
    float maxTime = 5;
    // Kept in ascending order.
    std::vector<float> eventTime;
    // The next pending event time.
    int count = 0;
    float timer = 0;

    // Empty, popped in; `act` once it stands.
    void Init(Engine::Action<> act = {});
    void AddEventTime(float tt);
    // Adds `del` while not full and returns the fill, timer over maxTime (1 or more once full).
    // The call that fills the gauge ends it, with `callback` once it is gone.
    float AddGauge(float del, Engine::Action<> callback);
    void End(Engine::Action<> act);

    static void RegisterType(Engine::TypeRegistry& registry);
};
