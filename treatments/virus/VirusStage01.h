#pragma once

#include "treatments/virus/VirusHolder.h"

// The virus cure's first stage: the temperature under the arm, then the nose swab in its
// close-up; after the swab the stage asks for the test kit's stage.
class VirusStage01 : public VirusHolder {
public:
    static constexpr int32_t NEXT_STAGE = 2;

    void InitStep() override;

    static void RegisterType(Engine::TypeRegistry& registry);
};
