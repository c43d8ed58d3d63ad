/*
 * Starts the life cycle found on the current step's object: step 0 goes on to the next step, step
 * 1 fades to stage 3, and other steps start nothing.
 */
#include "treatments/virus/VirusStage02.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

void VirusStage02::InitStep() {
    if (step != 0 && step != 1) return;
    Engine::GameObject* object = StepObject(step);
    auto* lifeCycle = object ? object->GetComponent<BaseLifeCycle>() : nullptr;
    if (lifeCycle) lifeCycle->Init(0, step == 0 ? Next() : FadeTo(NEXT_STAGE));
}

void VirusStage02::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<VirusStage02>("VirusStage02").Base<VirusHolder>();
}
