#pragma once

#include <cstdint>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class SkeletonAnimation;
class TypeRegistry;
}  // namespace Engine

// Every stage and every step of a stage is one of these. The stage manager hands a stage the
// doctor and patient of the run and starts it with the index form (0 to play, 1 for the ending);
// a stage starts its steps with the patient form, or with the index form and 0 for steps that do
// without the patient. A class implements the form it is started with; the other does nothing.
// Derived classes that implement one form write `using BaseLifeCycle::Init;` to keep the other.
class BaseLifeCycle : public Engine::Behaviour {
public:
    int32_t docIndex = 0;
    int32_t patiIndex = 0;
    // Until the first press on the step's tool; every tool's entry sets it again.
    bool first = true;
    // The step's looping touch guide, if one runs.
    Engine::Sequence sequenceGuide;

    virtual void SetDoctorAndPatient(int32_t doc, int32_t pati);
    virtual void Init(int32_t index, Engine::Action<> callback);
    virtual void Init(Engine::SkeletonAnimation* pati, Engine::Action<> callback);
    // Hiding a step puts a pulsing tool back at its resting size and ends its guide.
    void OnDisable() override;

    static void RegisterType(Engine::TypeRegistry& registry);
};
