/*
 * Maps a particle kind to the list of prefabs held for it and registers the four lists as fields,
 * so that they can be filled from outside the code.
 */
#include "devtools/particle_preview/ParticlePrefabs.h"

#include "engine/assets/Prefab.h"
#include "engine/core/TypeRegistry.h"

const ParticlePrefabs::Templates* ParticlePrefabs::GetParticlePrefabs(Constants::EPrefabsParticle type) const {
    switch (type) {
        case Constants::EPrefabsParticle::Mini:
            return &objMiniParticles;
        case Constants::EPrefabsParticle::Full:
            return &objFullParticles;
        case Constants::EPrefabsParticle::Water:
            return &objWaterParticles;
        case Constants::EPrefabsParticle::ETC:
            return &objEtcParticles;
    }
    // Reached by a value outside the four cases, so callers must check for null. A known kind with
    // no presets gives a pointer to an empty list instead.
    return nullptr;
}

void ParticlePrefabs::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<ParticlePrefabs>("ParticlePrefabs")
        .Base<Engine::Behaviour>()
        .Field("objMiniParticles", &ParticlePrefabs::objMiniParticles)
        .Field("objFullParticles", &ParticlePrefabs::objFullParticles)
        .Field("objWaterParticles", &ParticlePrefabs::objWaterParticles)
        .Field("objEtcParticles", &ParticlePrefabs::objEtcParticles);
}
