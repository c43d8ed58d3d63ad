#include "treatments/virus/VirusHolder.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "stage/common/Common.h"
#include "stage/framework/StageManager.h"
#include "stage/framework/StageRoad.h"
#include "stage/tools/ObjectHand.h"
#include "stage/tools/ToolPattern.h"

void VirusHolder::Init(int32_t, Engine::Action<>) { SetGame(testStage); }

void VirusHolder::SetGame(int32_t index) {
    SetUp();
    SetStep(index);
    InitStep();
}

void VirusHolder::SetUp() {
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
            b->gameObject()->SetActive(static_cast<int32_t>(i) == docIndex);
    ToolPattern::KeepEyeRest(patient.Get());
}

void VirusHolder::SetStep(int32_t index) {
    step = index;
    for (size_t k = 0; k < objects.size(); ++k)
        if (Engine::Transform* o = objects[k].Get()) o->gameObject()->SetActive(static_cast<int32_t>(k) == index);
}

Engine::Bone* VirusHolder::PatientEye() const { return Common::FindEye(patient.Get()); }

Engine::GameObject* VirusHolder::BeginStep(int32_t index) {
    Engine::Transform* object =
        index >= 0 && index < static_cast<int32_t>(objects.size()) ? objects[index].Get() : nullptr;
    if (!object) {
        Engine::Debug::LogError(gameObject()->name() + ": no step " + std::to_string(index));
        return nullptr;
    }
    StageRoad::AnnounceStep(index, object->gameObject());
    return object->gameObject();
}

Engine::Action<> VirusHolder::FadeTo(int32_t stage) {
    return Engine::Action<>(this, [stage] {
        if (StageManager* manager = StageManager::Instance()) manager->SetStageWithFade(stage, {});
    });
}

void VirusHolder::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<VirusHolder>("VirusHolder")
        .Base<BaseLifeCycle>()
        .Field("backgrounds", &VirusHolder::backgrounds)
        .Field("patients", &VirusHolder::patients)
        .Field("objects", &VirusHolder::objects)
        .Field("hand", &VirusHolder::hand)
        .Field("testStage", &VirusHolder::testStage);
}
