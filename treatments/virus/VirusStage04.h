#pragma once

#include "treatments/virus/VirusHolder.h"

// The virus cure's last stage before the ending: the X-ray monitor finds the viruses in the
// patient, then the laser gun burns them while the monitor stays in view; after the gun the stage
// asks for the ending.
class VirusStage04 : public VirusHolder {
public:
    static constexpr int32_t NEXT_STAGE = 5;

    void InitStep() override;

    static void RegisterType(Engine::TypeRegistry& registry);
};
