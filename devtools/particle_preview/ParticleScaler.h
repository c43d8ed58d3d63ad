#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"

namespace Engine {
class TypeRegistry;
}

// On an effect: its particle systems scale with everything above them and draw in front, and a
// one-shot effect switches itself off once its particles are done, whatever the game's pace.
class ParticleScaler : public Engine::Behaviour {
public:
    float scaleSize = 1;

    void OnEnable() override;
    void Init();
    void ParticleScalingModeChange();
    void SetParticleSortingSorder(int32_t order);
    void ParticleScaleChange();

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    int32_t _particleSortingOrder = 990;
};
