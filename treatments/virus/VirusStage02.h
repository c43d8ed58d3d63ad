#pragma once

#include "treatments/virus/VirusHolder.h"

// The virus cure's second stage, without the patient: the swab is rubbed on the test kit, then the
// microscope comes; after it the stage asks for the search in the dish.
class VirusStage02 : public VirusHolder {
public:
    static constexpr int32_t NEXT_STAGE = 3;

    void InitStep() override;

    static void RegisterType(Engine::TypeRegistry& registry);
};
