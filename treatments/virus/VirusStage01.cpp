/*
 * Starts the tool that belongs to the current step and hands it what to do when done: the
 * thermometer moves on to the next step, the swab fades to the next stage. Other step numbers
 * start nothing.
 */
#include "treatments/virus/VirusStage01.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "treatments/virus/Thermometer.h"
#include "treatments/virus/VirusPopup.h"

void VirusStage01::InitStep() {
    if (step == 0) {
        if (Engine::GameObject* object = StepObject(0))
            if (auto* tool = object->GetComponent<Thermometer>()) tool->Init(patient.Get(), Next());
    } else if (step == 1) {
        if (Engine::GameObject* object = StepObject(1))
            if (auto* popup = object->GetComponent<VirusPopup>()) popup->Init(0, FadeTo(NEXT_STAGE));
    }
}

void VirusStage01::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<VirusStage01>("VirusStage01").Base<VirusHolder>();
}
