#pragma once

#include "engine/core/Behaviour.h"

namespace Engine {

// Marks the root of a pooled effect: once every particle system below it has finished (after
// having played since the root was switched on), the root switches itself off, which is how the
// pools see it as free again.
class ParticleEffectRoot final : public Behaviour {
public:
    ParticleEffectRoot();
    ~ParticleEffectRoot() override;

    bool deactivateWhenFinished = true;

    void OnEnable() override { _sawAlive = false; }

    // Engine side: after the particles of the frame have moved (the late phase).
    static void CheckAll();

private:
    void Check();
    bool _sawAlive = false;
};

}  // namespace Engine
