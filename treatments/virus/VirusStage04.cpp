/*
 * Starts each of the stage's two steps by handing the patient and the way onward to the tool on
 * that step's object: Next() for the monitor, a fade to NEXT_STAGE for the gun. If the object or
 * its component is absent, no tool is started.
 */
#include "treatments/virus/VirusStage04.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "treatments/virus/CureGun.h"
#include "treatments/virus/Monitor.h"

void VirusStage04::InitStep() {
    if (step == 0) {
        if (Engine::GameObject* object = StepObject(0))
            if (auto* monitor = object->GetComponent<Monitor>()) monitor->Init(patient.Get(), Next());
    } else if (step == 1) {
        // The monitor stays in view while the gun works.
        if (!objects.empty() && objects[0]) objects[0]->gameObject()->SetActive(true);
        if (Engine::GameObject* object = StepObject(1))
            if (auto* gun = object->GetComponent<CureGun>()) gun->Init(patient.Get(), FadeTo(NEXT_STAGE));
    }
}

void VirusStage04::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<VirusStage04>("VirusStage04").Base<VirusHolder>();
}
