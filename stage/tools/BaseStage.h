#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "stage/framework/BaseLifeCycle.h"

namespace Engine {
class SkeletonAnimation;
class Transform;
class TypeRegistry;
}  // namespace Engine

class ObjectHand;

// The generic step holder: shows the chosen patient and the doctor's background and runs its
// steps one after the other, each started on the patient and moving on by itself when the step
// calls back; after the last step it asks for stage `stageIndex` + 1 behind the white fade.
class BaseStage : public BaseLifeCycle {
public:
    // Per doctor.
    std::vector<Engine::Ref<Engine::Transform>> backgrounds;
    int32_t stageIndex = 0;
    // Per patient column, each a skeleton.
    std::vector<Engine::Ref<Engine::Transform>> patients;
    // The steps in order, each carrying a BaseLifeCycle.
    std::vector<Engine::Ref<Engine::Transform>> objects;
    Engine::Ref<ObjectHand> hand;
    int32_t step = 0;
    Engine::Ref<Engine::SkeletonAnimation> patient;
    // The step to begin with: 0 in play, a later one only to try that step.
    int32_t testStage = 0;

    const std::vector<Engine::Ref<Engine::Transform>>& Objects() const { return objects; }

    using BaseLifeCycle::Init;
    // Both arguments are ignored: the holder always moves on by itself.
    void Init(int32_t index, Engine::Action<> callback) override;
    void SetGame(int32_t index);
    void SetStep(int32_t i);
    void InitStep();

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void SetUp();
    void StepDone();
};
