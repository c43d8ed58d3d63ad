#pragma once

#include <memory>
#include <vector>

#include "devtools/particle_preview/Constants.h"
#include "engine/core/Behaviour.h"

namespace Engine {
class Prefab;
class TypeRegistry;
}  // namespace Engine

// The effect designers' presets by kind, as the scene lists them.
class ParticlePrefabs : public Engine::Behaviour {
public:
    using Templates = std::vector<std::shared_ptr<Engine::Prefab>>;

    Templates objMiniParticles;
    Templates objFullParticles;
    Templates objWaterParticles;
    Templates objEtcParticles;

    // None for a kind that is not one of the four.
    const Templates* GetParticlePrefabs(Constants::EPrefabsParticle type) const;

    static void RegisterType(Engine::TypeRegistry& registry);
};
