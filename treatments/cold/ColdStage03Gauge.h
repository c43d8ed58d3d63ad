#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace Engine {
class SpriteRenderer;
class Transform;
class TypeRegistry;
}  // namespace Engine

// The flavour gauge beside the medicine bottle: the chosen fruit's icon rides up a bar of the
// fruit's colour, one third of the way for each shake of the bottle. The bar's level is its world
// y: -3.6 empty, 0 full.
class ColdStage03Gauge : public Engine::Behaviour {
public:
    static constexpr float EMPTY = -3.6f;
    static constexpr float PER_SHAKE = 1.2f;
    static constexpr float SLIDE = 0.8f;
    static constexpr float OUT_X = -5;
    static constexpr float RISE = 0.8f;

    std::vector<Engine::Color> colors;
    Engine::Ref<Engine::SpriteRenderer> gaugeColor;
    std::vector<Engine::Ref<Engine::Transform>> icons;
    int32_t fruitIndex = 0;

    void InitGauge(int32_t index);
    void MoveInGauge(Engine::Action<> callback = {});
    // Slides out, then hides itself and calls back.
    void MoveOutGauge(Engine::Action<> callback = {});
    // The level of shake `index` (1 to 3).
    void TryTouch(int32_t index, Engine::Action<> callback = {});

    static void RegisterType(Engine::TypeRegistry& registry);
};
