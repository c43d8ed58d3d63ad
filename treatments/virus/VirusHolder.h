#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "stage/framework/BaseLifeCycle.h"

namespace Engine {
class Bone;
class SkeletonAnimation;
class Transform;
class TypeRegistry;
}  // namespace Engine

class ObjectHand;

// What the virus stages that run steps share: before every step the doctor's hand takes the
// doctor's pictures, the chosen patient and the doctor's background are shown and the patient's
// eye is put to rest again; then only the step's own object is shown and the stage's InitStep
// starts it. A stage without patients leaves `patients` empty.
class VirusHolder : public BaseLifeCycle {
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
    // The step to begin with: 0 in play.
    int32_t testStage = 0;

    using BaseLifeCycle::Init;
    // Both arguments are ignored: the stage moves on by itself.
    void Init(int32_t index, Engine::Action<> callback) override;
    void SetGame(int32_t index);
    void SetStep(int32_t index);
    virtual void InitStep() = 0;

    // The shown patient's "eye" bone; none without a patient.
    Engine::Bone* PatientEye() const;

    static void RegisterType(Engine::TypeRegistry& registry);

protected:
    // The step object `index` when it is there, announced on the road as it begins.
    Engine::GameObject* BeginStep(int32_t index);
    Engine::Action<> Next() {
        return Engine::Action<>(this, [this] { SetGame(step + 1); });
    }
    Engine::Action<> FadeTo(int32_t stage);

private:
    void SetUp();
};
