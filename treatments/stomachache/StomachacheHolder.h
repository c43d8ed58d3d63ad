#pragma once

#include <cstdint>
#include <string>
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

namespace StomachacheSetUp {
// Shows the chosen patient and the doctor's background, hides the others; the shown patient's
// skeleton, or none.
Engine::SkeletonAnimation* ShowChosen(const std::vector<Engine::Ref<Engine::Transform>>& backgrounds,
                                      const std::vector<Engine::Ref<Engine::Transform>>& patients, int32_t doc,
                                      int32_t pati);
}  // namespace StomachacheSetUp

// The stomachache stages that run steps: one of `objects` shown at a time, each started when
// the one before calls back. Before every step the doctor's hand, the chosen patient and the
// doctor's background are set up again and the patient's eye rest is read from the shown
// skeleton. A holder starts its steps in its own InitStep and names its successor stage itself.
class StomachacheHolder : public BaseLifeCycle {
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
    void SetGame(int32_t index);
    void SetStep(int32_t index);
    // Starts objects[step]; a step the holder has none of does nothing.
    virtual void InitStep() = 0;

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
    // The step object at `position`, announced on the road; none (logged) when the list lacks it.
    Engine::GameObject* StepObject(int32_t position);
    // Its component of the class the position must carry; none (logged) when it has none.
    template <class T>
    T* StepAs(int32_t position) {
        Engine::GameObject* object = StepObject(position);
        T* component = object ? object->GetComponent<T>() : nullptr;
        if (object && !component) MissingStep(position, object);
        return component;
    }
    // The next step of this holder.
    Engine::Action<> Next();
    // The stage `stage` behind the white fade.
    Engine::Action<> Finish(int32_t stage);
    // Puts the attachment of the same name as the slot into the slot on the patient.
    void DressSlot(const std::string& slot);

private:
    void SetUp();
    void MissingStep(int32_t position, const Engine::GameObject* object) const;
};
