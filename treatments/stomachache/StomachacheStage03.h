#pragma once

#include <cstdint>

#include "treatments/stomachache/StomachacheHolder.h"

namespace Engine {
class TypeRegistry;
}

// The medicine: the capsule into the open mouth (any step started in its patient form), then the
// cup of water (a Cup); then the capsule's fight in the stomach behind the white fade. The arm
// band of the examination is put on this stage's own patient again.
class StomachacheStage03 : public StomachacheHolder {
public:
    static constexpr int32_t NEXT_STAGE = 4;
    enum EStep : int32_t { Medicine = 0, Water = 1 };
    // The band sits lower on the smaller patient's arm.
    static constexpr const char* SMALL_BAND_SLOT = "small_arm_band_{0}";
    static constexpr const char* BAND_SLOT = "arm_band_{0}";

    // Both arguments are ignored: the stage moves on by itself.
    void Init(int32_t index, Engine::Action<> callback) override;
    void InitStep() override;

    static void RegisterType(Engine::TypeRegistry& registry);
};
