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

void BaseStage::Init(int32_t, Engine::Action<>) { SetGame(testStage); }

void BaseStage::SetGame(int32_t index) {
    SetUp();
    SetStep(index);
    InitStep();
}

void BaseStage::SetUp() {
    if (hand) hand->Init(docIndex);
    for (size_t i = 0; i < patients.size(); ++i) {
        Engine::Transform* p = patients[i].Get();
        if (!p) continue;
        const bool chosen = static_cast<int32_t>(i) == patiIndex;
        p->gameObject()->SetActive(chosen);
        if (chosen) patient = p->gameObject()->GetComponent<Engine::SkeletonAnimation>();
    }
    for (size_t i = 0; i < backgrounds.size(); ++i)
        if (Engine::Transform* b = backgrounds[i].Get())
            b->gameObject()->SetActive(static_cast<int32_t>(i) == Common::docIndex);
}

void BaseStage::SetStep(int32_t i) {
    step = i;
    for (size_t k = 0; k < objects.size(); ++k)
        if (Engine::Transform* o = objects[k].Get()) o->gameObject()->SetActive(static_cast<int32_t>(k) == i);
}

void BaseStage::InitStep() {
    Engine::Transform* object =
        step >= 0 && step < static_cast<int32_t>(objects.size()) ? objects[step].Get() : nullptr;
    auto* lifeCycle = object ? object->gameObject()->GetComponent<BaseLifeCycle>() : nullptr;
    if (!lifeCycle) {
        Engine::Debug::LogError("BaseStage: " + gameObject()->name() + " has no step " + std::to_string(step));
        return;
    }
    StageRoad::AnnounceStep(step, object->gameObject());
    lifeCycle->Init(patient.Get(), Engine::Action<>(this, [this] { StepDone(); }));
}

void BaseStage::StepDone() {
    if (step < static_cast<int32_t>(objects.size()) - 1) {
        SetGame(step + 1);
        return;
    }
    if (StageManager* manager = StageManager::Instance()) manager->SetStageWithFade(stageIndex + 1, {});
}

void BaseStage::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<BaseStage>("BaseStage")
        .Base<BaseLifeCycle>()
        .Field("backgrounds", &BaseStage::backgrounds)
        .Field("stageIndex", &BaseStage::stageIndex)
        .Field("patients", &BaseStage::patients)
        .Field("objects", &BaseStage::objects)
        .Field("hand", &BaseStage::hand)
        .Field("testStage", &BaseStage::testStage);
}
