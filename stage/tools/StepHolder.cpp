/*
 * Moves a stage through its step objects. SetGame prepares the scene, switches the step's object
 * on and ends in InitStep, where the concrete stage can fetch that object with StepObject and pass
 * Next on as its callback, which leads back into SetGame. `step` links the two halves: SetStep
 * writes it and Next reads it.
 */
#include "stage/tools/StepHolder.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "stage/framework/StageManager.h"
#include "stage/framework/StageRoad.h"
#include "stage/tools/ObjectHand.h"
#include "stage/tools/ToolPattern.h"

void StepHolder::Init(int32_t, Engine::Action<>) { SetGame(testStage); }

void StepHolder::SetGame(int32_t index) {
    // The patient has to be chosen before InitStep runs, since a step may be started with it.
    SetUp();
    SetStep(index);
    InitStep();
}

Engine::SkeletonAnimation* StepHolder::ShowChosen(const std::vector<Engine::Ref<Engine::Transform>>& backgrounds,
                                                  const std::vector<Engine::Ref<Engine::Transform>>& patients,
                                                  int32_t doc, int32_t pati) {
    // Stays null when `pati` is outside the list or its entry is empty; the other patients are
    // hidden all the same.
    Engine::SkeletonAnimation* chosen = nullptr;
    for (size_t i = 0; i < patients.size(); ++i) {
        Engine::Transform* p = patients[i].Get();
        if (!p) continue;
        const bool shown = static_cast<int32_t>(i) == pati;
        p->gameObject()->SetActive(shown);
        if (shown) chosen = p->gameObject()->GetComponent<Engine::SkeletonAnimation>();
    }
    for (size_t i = 0; i < backgrounds.size(); ++i)
        if (Engine::Transform* b = backgrounds[i].Get()) b->gameObject()->SetActive(static_cast<int32_t>(i) == doc);
    return chosen;
}

void StepHolder::SetUp() {
    if (hand) hand->Init(docIndex);
    patient = ShowChosen(backgrounds, patients, docIndex, patiIndex);
    ToolPattern::KeepEyeRest(patient.Get());
}

// An index past the end hides all the objects, yet `step` still takes it.
void StepHolder::SetStep(int32_t index) {
    step = index;
    for (size_t k = 0; k < objects.size(); ++k)
        if (Engine::Transform* o = objects[k].Get()) o->gameObject()->SetActive(static_cast<int32_t>(k) == index);
}

Engine::GameObject* StepHolder::StepObject(int32_t position) {
    Engine::Transform* object =
        position >= 0 && position < static_cast<int32_t>(objects.size()) ? objects[position].Get() : nullptr;
    if (!object) {
        Engine::Debug::LogError(gameObject()->name() + ": no step " + std::to_string(position));
        return nullptr;
    }
    StageRoad::AnnounceStep(position, object->gameObject());
    return object->gameObject();
}

Engine::Action<> StepHolder::Next() {
    // `step` is read when the action runs, not when it is made, so running one action twice moves
    // on twice.
    return Engine::Action<>(this, [this] { SetGame(step + 1); });
}

Engine::Action<> StepHolder::FadeTo(int32_t stage) {
    return Engine::Action<>(this, [stage] {
        if (StageManager* manager = StageManager::Instance()) manager->SetStageWithFade(stage);
    });
}
