/*
 * Gathers the type registration of the preview's controllers and the effect components into one
 * call, made on a registry the caller supplies.
 */
#include "devtools/particle_preview/ParticlePreviewTypes.h"

#include "devtools/particle_preview/FollowEffect.h"
#include "devtools/particle_preview/ParticleController.h"
#include "devtools/particle_preview/ParticlePrefabs.h"
#include "devtools/particle_preview/ParticleScaler.h"
#include "devtools/particle_preview/StartEffect.h"
#include "devtools/particle_preview/TailEffect.h"
#include "devtools/particle_preview/UIParticleController.h"
#include "devtools/particle_preview/UISelectorController.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/ValueCodecs.h"

void RegisterParticlePreviewTypes(Engine::TypeRegistry& registry) {
    // Prefab pointers need a codec because ParticlePrefabs has fields that hold them. It is added
    // only when none is found, so calling this again or after another module has added it does not
    // add a second.
    if (!Engine::ValueCodecs::Find<std::shared_ptr<Engine::Prefab>>())
        Engine::ValueCodecs::AddResource<Engine::Prefab>();
    ParticlePrefabs::RegisterType(registry);
    UISelectorController::RegisterType(registry);
    UIParticleController::RegisterType(registry);
    ParticleController::RegisterType(registry);
    ParticleScaler::RegisterType(registry);
    StartEffect::RegisterType(registry);
    TailEffect::RegisterType(registry);
    FollowEffect::RegisterType(registry);
}
