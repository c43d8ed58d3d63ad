#pragma once

#include <cstdint>

#include "treatments/stomachache/StomachacheHolder.h"

namespace Engine {
class TypeRegistry;
}

// The examination: the stethoscope, the hand's touch of the belly, the alcohol swab, the injection
// and the arm band, one after the other; then the capsule stage behind the white fade. Positions
// 0, 2 and 3 take any step started in its index (0, 2) or patient (3) form; 1 must be a HandTouch
// and 4 a Band.
class StomachacheStage02 : public StomachacheHolder {
public:
    static constexpr int32_t NEXT_STAGE = 3;
    enum EStep : int32_t { Stethoscope = 0, Touch = 1, Swab = 2, Injection = 3, ArmBand = 4 };

    void InitStep() override;

    static void RegisterType(Engine::TypeRegistry& registry);
};
