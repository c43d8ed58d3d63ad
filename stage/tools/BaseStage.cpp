/*
 * Walks a holder through its steps. InitStep starts the object at index `step` and passes StepDone
 * as its callback; StepDone then moves to the next index through SetGame or, after the last one,
 * asks the stage manager for the following stage.
 */
#include "stage/tools/BaseStage.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "stage/common/Common.h"
#include "stage/framework/StageManager.h"
#include "stage/framework/StageRoad.h"
#include "stage/tools/ObjectHand.h"

void BaseStage::SetUp() {
    if (hand) hand->Init(docIndex);
    if (Engine::SkeletonAnimation* chosen = ShowChosen(backgrounds, patients, Common::docIndex, patiIndex))
        patient = chosen;
}

void BaseStage::InitStep() {
    // An index outside the list and an empty entry both give null here, so they end in the same
    // error below and no step is started.
    Engine::Transform* object =
        step >= 0 && step < static_cast<int32_t>(objects.size()) ? objects[step].Get() : nullptr;
    auto* lifeCycle = object ? object->gameObject()->GetComponent<BaseLifeCycle>() : nullptr;
    if (!lifeCycle) {
        Engine::Debug::LogError("BaseStage: " + gameObject()->name() + " has no step " + std::to_string(step));
        return;
    }
    // Announced before Init, so listeners hear of a step before it can do anything or call back.
    StageRoad::AnnounceStep(step, object->gameObject());
    lifeCycle->Init(patient.Get(), Engine::Action<>(this, [this] { StepDone(); }));
}

void BaseStage::StepDone() {
    // The cast keeps this signed: with no steps the bound is -1, where an unsigned size would wrap
    // to a huge number.
    if (step < static_cast<int32_t>(objects.size()) - 1) {
        SetGame(step + 1);
        return;
    }
    if (StageManager* manager = StageManager::Instance()) manager->SetStageWithFade(stageIndex + 1, {});
}

void BaseStage::RegisterType(Engine::TypeRegistry& registry) {
    using Transforms = std::vector<Engine::Ref<Engine::Transform>>;
    registry.Register<BaseStage>("BaseStage")
        .Base<BaseLifeCycle>()
        .Field<Transforms>("backgrounds", &BaseStage::backgrounds)
        .Field("stageIndex", &BaseStage::stageIndex)
        .Field<Transforms>("patients", &BaseStage::patients)
        .Field<Transforms>("objects", &BaseStage::objects)
        .Field<Engine::Ref<ObjectHand>>("hand", &BaseStage::hand)
        .Field<int32_t>("testStage", &BaseStage::testStage);
}
