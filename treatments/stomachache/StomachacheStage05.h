#pragma once

#include <cstdint>

#include "treatments/stomachache/StomachacheHolder.h"

namespace Engine {
class TypeRegistry;
}

// The last treatment: the heat pack on the belly (a HeatPack); then the ending behind the white
// fade. The arm band is put on this stage's own patient again.
class StomachacheStage05 : public StomachacheHolder {
public:
    static constexpr int32_t NEXT_STAGE = 6;
    static constexpr const char* BAND_SLOT = "arm_band_{0}";

    // Both arguments are ignored: the stage moves on by itself.
    void Init(int32_t index, Engine::Action<> callback) override;
    void InitStep() override;

    static void RegisterType(Engine::TypeRegistry& registry);
};
