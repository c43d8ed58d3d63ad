#pragma once

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Transform;
class TypeRegistry;
}  // namespace Engine

// The listening gauge: a small bar that pops up where its caller put it while its red bar fills,
// then pops away. Hidden between passes; every pass starts from an empty bar.
class ColdStage02Gauge : public Engine::Behaviour {
public:
    static constexpr float EMPTY_X = -1.9f;
    static constexpr float POP = 0.3f;
    static constexpr float FILL = 2;

    // Its local x runs from EMPTY_X to 0 (full).
    Engine::Ref<Engine::Transform> red;

    // Pops up in 0.3 s, fills in 2 s, pops away in 0.3 s, then `callback` and hidden: 2.6 s.
    void StartAni(Engine::Action<> callback = {});

    static void RegisterType(Engine::TypeRegistry& registry);
};
