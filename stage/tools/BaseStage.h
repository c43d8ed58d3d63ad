#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "stage/tools/StepHolder.h"

namespace Engine {
class TypeRegistry;
}  // namespace Engine

// The generic step holder: shows the chosen patient and the doctor's background and runs its
// steps one after the other, each started on the patient and moving on by itself when the step
// calls back; after the last step it asks for stage `stageIndex` + 1 behind the white fade.
class BaseStage : public StepHolder {
public:
    int32_t stageIndex = 0;

    const std::vector<Engine::Ref<Engine::Transform>>& Objects() const { return objects; }

    void InitStep() override;

    static void RegisterType(Engine::TypeRegistry& registry);

protected:
    // The backgrounds follow the run's doctor, and the eye rest is left to the steps.
    void SetUp() override;

private:
    void StepDone();
};
