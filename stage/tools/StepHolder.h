#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "stage/framework/BaseLifeCycle.h"

namespace Engine {
class SkeletonAnimation;
}  // namespace Engine

class ObjectHand;

// A stage that runs its steps one at a time: one of `objects` shown at a time, each started when
// the one before calls back. Before every step the doctor's hand takes the doctor's pictures, the
// chosen patient and the doctor's background are shown and the patient's eye rest is read again
// from the shown skeleton (the one the step's tool moves). What a step is started with, and where
// the last one leads, is the stage's own InitStep. A stage without patients leaves `patients` empty.
class StepHolder : public BaseLifeCycle {
public:
    // Per doctor.
    std::vector<Engine::Ref<Engine::Transform>> backgrounds;
    // Per patient column, each a skeleton.
    std::vector<Engine::Ref<Engine::Transform>> patients;
    // The steps in order.
    std::vector<Engine::Ref<Engine::Transform>> objects;
    Engine::Ref<ObjectHand> hand;
    Engine::Ref<Engine::SkeletonAnimation> patient;
    int32_t step = 0;
    // The step to begin with: 0 in play, a later one only to try that step.
    int32_t testStage = 0;

    using BaseLifeCycle::Init;
    // Both arguments are ignored: the stage moves on by itself.
    void Init(int32_t index, Engine::Action<> callback) override;
    void SetGame(int32_t index);
    void SetStep(int32_t index);
    // Starts objects[step]; a step the stage has none of does nothing.
    virtual void InitStep() = 0;

    // Shows the chosen patient and the doctor's background, hides the others; the shown
    // patient's skeleton, or none.
    static Engine::SkeletonAnimation* ShowChosen(const std::vector<Engine::Ref<Engine::Transform>>& backgrounds,
                                                 const std::vector<Engine::Ref<Engine::Transform>>& patients,
                                                 int32_t doc, int32_t pati);

    // The fields a scene sets on every such stage, registered on the stage's own type.
    template <class T>
    static void RegisterFields(Engine::TypeBuilder<T>& type) {
        using Transforms = std::vector<Engine::Ref<Engine::Transform>>;
        type.template Field<Transforms>("backgrounds", &T::backgrounds)
            .template Field<Transforms>("patients", &T::patients)
            .template Field<Transforms>("objects", &T::objects)
            .template Field<Engine::Ref<ObjectHand>>("hand", &T::hand)
            .template Field<int32_t>("testStage", &T::testStage);
    }

protected:
    // Runs before every step.
    virtual void SetUp();
    // The step object at `position`, announced on the road as it begins; none (logged) when the
    // list lacks it.
    Engine::GameObject* StepObject(int32_t position);
    // The next step of this stage.
    Engine::Action<> Next();
    // The stage `stage` behind the white fade.
    Engine::Action<> FadeTo(int32_t stage);
};
