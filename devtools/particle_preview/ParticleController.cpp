/*
 * Shows one effect of a list at a time: each Start method passes a fixed position to ShowOnly,
 * which hides everything before switching that one on.
 */
#include "devtools/particle_preview/ParticleController.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

void ParticleController::Start() { Reset(); }

void ParticleController::Reset() {
    // Empty slots are skipped, so the list may have gaps.
    for (const auto& effect : objParticles)
        if (effect) effect->SetActive(false);
}

void ParticleController::ShowOnly(int index) {
    Reset();
    // A list that is too short, or an empty slot, leaves everything hidden. Only the upper end is
    // checked, so the index must not be negative; the callers here pass 0 to 10.
    if (index < static_cast<int>(objParticles.size()) && objParticles[static_cast<size_t>(index)])
        objParticles[static_cast<size_t>(index)]->SetActive(true);
}

// These numbers are positions in objParticles, so reordering that list changes which effect each
// method shows.
void ParticleController::StartSplash() { ShowOnly(0); }
void ParticleController::StartTwinkle() { ShowOnly(1); }
void ParticleController::StartSpin() { ShowOnly(2); }
void ParticleController::StartBurst() { ShowOnly(3); }
void ParticleController::StartTouch() { ShowOnly(4); }
void ParticleController::StartSteam() { ShowOnly(5); }
void ParticleController::StartFlyUp() { ShowOnly(6); }
void ParticleController::StartFlyDown() { ShowOnly(7); }
void ParticleController::StartTrail() { ShowOnly(8); }
void ParticleController::StartFollow() { ShowOnly(9); }
void ParticleController::StartPattern() { ShowOnly(10); }

void ParticleController::RegisterType(Engine::TypeRegistry& registry) {
    // ShowOnly is not registered, so through the registry an effect is chosen by its Start method
    // and not by number.
    registry.Register<ParticleController>("ParticleController")
        .Base<Engine::Behaviour>()
        .Field("objParticles", &ParticleController::objParticles)
        .Method("Reset", &ParticleController::Reset)
        .Method("StartSplash", &ParticleController::StartSplash)
        .Method("StartTwinkle", &ParticleController::StartTwinkle)
        .Method("StartSpin", &ParticleController::StartSpin)
        .Method("StartBurst", &ParticleController::StartBurst)
        .Method("StartTouch", &ParticleController::StartTouch)
        .Method("StartSteam", &ParticleController::StartSteam)
        .Method("StartFlyUp", &ParticleController::StartFlyUp)
        .Method("StartFlyDown", &ParticleController::StartFlyDown)
        .Method("StartTrail", &ParticleController::StartTrail)
        .Method("StartFollow", &ParticleController::StartFollow)
        .Method("StartPattern", &ParticleController::StartPattern);
}
