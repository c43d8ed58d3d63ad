#pragma once

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "stage/tools/StepHolder.h"

// The stomachache stages that run steps: each position must carry the tool the stage runs there,
// and the arm bands are dressed on the patient by slot name.
class StomachacheHolder : public StepHolder {
protected:
    // Its component of the class the position must carry; none (logged) when it has none.
    template <class T>
    T* StepAs(int32_t position) {
        Engine::GameObject* object = StepObject(position);
        T* component = object ? object->GetComponent<T>() : nullptr;
        if (object && !component) MissingStep(position, object);
        return component;
    }
    // Puts the attachment of the same name as the slot into the slot on the patient.
    void DressSlot(const std::string& slot);

private:
    void MissingStep(int32_t position, const Engine::GameObject* object) const;
};
