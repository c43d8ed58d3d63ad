#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class TypeRegistry;
}  // namespace Engine

// The fixed effects panel: eleven ready-placed effects, one shown at a time by its button.
class ParticleController : public Engine::Behaviour {
public:
    static constexpr int EFFECT_COUNT = 11;
    // Splash, twinkle, spin, burst, touch, steam, fly up, fly down, trail, follow, pattern.
    std::vector<Engine::Ref<Engine::GameObject>> objParticles;

    void Start() override;
    // Hides all eleven.
    void Reset();
    void StartSplash();
    void StartTwinkle();
    void StartSpin();
    void StartBurst();
    void StartTouch();
    void StartSteam();
    void StartFlyUp();
    void StartFlyDown();
    void StartTrail();
    void StartFollow();
    void StartPattern();

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void ShowOnly(int index);
};
