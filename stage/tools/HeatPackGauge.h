#pragma once

#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Transform;
class TypeRegistry;
}  // namespace Engine

// A marker that advances in legs, from one event fraction to the next, each leg taking its share
// of the full run's time. One run per object: Init, the fractions, up to one leg more than there
// are fractions, then End. The leg count survives Init.
class HeatPackGauge : public Engine::Behaviour {
public:
    static constexpr const char* DISAPPEAR_SOUND = "stomach_hotpack_temperature_disappear";

    // The part that pops in and out.
    Engine::Ref<Engine::Transform> gaugeScale;
    Engine::Ref<Engine::Transform> gaugePos;
    // [0] start, [1] end.
    std::vector<Engine::Ref<Engine::Transform>> movePos;
    // Seconds of a run from start to end.
    float maxTime = 5;
    // Where the marker stops, as fractions of the way, ascending.
    std::vector<float> eventTime;
    // Legs started so far.
    int count = 0;

    void Init(Engine::Action<> act = {});
    void AddEventTime(float tt);
    void StartGauge(Engine::Action<> callback = {});
    void End(Engine::Action<> act = {});

    static void RegisterType(Engine::TypeRegistry& registry);
};
