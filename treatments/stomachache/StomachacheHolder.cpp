/*
 * Reports a step object without the component its position needs, and dresses the patient's slots.
 */
#include "treatments/stomachache/StomachacheHolder.h"

#include "engine/core/Debug.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "stage/common/Common.h"

// StepAs calls this only with an existing object, so its name is read without a check.
void StomachacheHolder::MissingStep(int32_t position, const Engine::GameObject* object) const {
    Engine::Debug::LogError(gameObject()->name() + ": step " + std::to_string(position) + " (" + object->name() +
                            ") is not the tool this stage runs there");
}

void StomachacheHolder::DressSlot(const std::string& slot) { Common::SetSkeletonSlot(patient.Get(), slot, slot); }
