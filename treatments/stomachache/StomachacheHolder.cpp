#include "treatments/stomachache/StomachacheHolder.h"

#include "engine/core/Debug.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "stage/common/Common.h"
#include "stage/framework/StageManager.h"
#include "stage/framework/StageRoad.h"
#include "stage/tools/ObjectHand.h"
#include "stage/tools/ToolPattern.h"

namespace StomachacheSetUp {

Engine::SkeletonAnimation* ShowChosen(const std::vector<Engine::Ref<Engine::Transform>>& backgrounds,
                                      const std::vector<Engine::Ref<Engine::Transform>>& patients, int32_t doc,
                                      int32_t pati) {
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

}  // namespace StomachacheSetUp

void StomachacheHolder::SetGame(int32_t index) {
    SetUp();
    SetStep(index);
    InitStep();
}

void StomachacheHolder::SetUp() {
    if (hand) hand->Init(docIndex);
    patient = StomachacheSetUp::ShowChosen(backgrounds, patients, docIndex, patiIndex);
    // Every step reads the eye rest again: the skeleton shown now is the one its tool moves.
    ToolPattern::KeepEyeRest(patient.Get());
}

void StomachacheHolder::SetStep(int32_t index) {
    step = index;
    for (size_t k = 0; k < objects.size(); ++k)
        if (Engine::Transform* o = objects[k].Get()) o->gameObject()->SetActive(static_cast<int32_t>(k) == index);
}

Engine::GameObject* StomachacheHolder::StepObject(int32_t position) {
    Engine::Transform* object =
        position >= 0 && position < static_cast<int32_t>(objects.size()) ? objects[position].Get() : nullptr;
    if (!object) {
        Engine::Debug::LogError(gameObject()->name() + ": no step " + std::to_string(position));
        return nullptr;
    }
    StageRoad::AnnounceStep(position, object->gameObject());
    return object->gameObject();
}

void StomachacheHolder::MissingStep(int32_t position, const Engine::GameObject* object) const {
    Engine::Debug::LogError(gameObject()->name() + ": step " + std::to_string(position) + " (" + object->name() +
                            ") is not the tool this stage runs there");
}

Engine::Action<> StomachacheHolder::Next() {
    return Engine::Action<>(this, [this] { SetGame(step + 1); });
}

Engine::Action<> StomachacheHolder::Finish(int32_t stage) {
    return Engine::Action<>(this, [stage] {
        if (StageManager* manager = StageManager::Instance()) manager->SetStageWithFade(stage);
    });
}

void StomachacheHolder::DressSlot(const std::string& slot) { Common::SetSkeletonSlot(patient.Get(), slot, slot); }
