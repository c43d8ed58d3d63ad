/*
 * Runs a cure scene as a row of stages, switching the old one off as the next comes on. `Awake`
 * readies the sounds, `Start` takes doctor, patient and first stage, and `SetStage` makes each
 * switch: it resets the props, activates the stage, announces it and starts its `BaseLifeCycle`.
 * Skipping goes the same way behind a white fade, once voices and tweens are stopped.
 */
#include "stage/framework/StageManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"
#include "stage/common/Common.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/framework/ObjectCommonFunc.h"
#include "stage/framework/StageRoad.h"

using Tovix::Module::Sound::SoundManager;

void StageManager::Awake() {
    Singleton::Awake();
    // The base `Awake` may have removed this object as a second manager; it must then leave
    // `_registered` unset, which also keeps `OnDestroy` from acting.
    if (IsDestroyed()) return;
    _registered = true;
    SoundManager* sounds = SoundManager::Instance();
    sounds->InitSoundSourceData(soundSourceData);
    if (!bgmKey.empty()) sounds->Extension()->Play(bgmKey);
    // Nothing carried between stages survives from the scene before.
    Common::tempList.clear();
}

void StageManager::Start() {
    // Must precede the copy into `choicePatient` below, which is what the stages receive.
    if (test01) Common::patiIndex = 1;
    Common::aniName = aniName;
    choiceDoctor = Common::docIndex;
    choicePatient = Common::patiIndex;
    // The scene may have been saved with several stages visible, so all go off before the first is
    // entered.
    for (const auto& s : stages)
        if (Engine::GameObject* go = s.Get()) go->SetActive(false);
    SetStage(stage);
}

void StageManager::OnDestroy() {
    // Replaces the singleton's own handler: the slot empties by itself as this manager goes. A
    // second manager that removed itself leaves the scene's tweens and sounds alone.
    if (!_registered) return;
    Engine::Tweens::KillAll();
    // Asks first, as the sound manager may already be gone when the app shuts down.
    if (SoundManager::Exist()) SoundManager::Instance()->StopAll();
}

void StageManager::SetStage(int32_t index) {
    // Runs before the index is checked, so the props are reset even when the switch is then
    // refused.
    for (const auto& prop : objs)
        if (ObjectCommonFunc* p = prop.Get()) p->Init();
    const auto count = static_cast<int32_t>(stages.size());
    if (!IsStage(index)) {
        Engine::Debug::LogError(Engine::Format(INDEX_ERROR, index, count));
        return;
    }
    // `stage` is also a registered field and may hold an index outside the list, so it is checked
    // like the new one. On the first entry both are equal, and the stage goes off and on again.
    if (IsStage(stage))
        if (Engine::GameObject* current = stages[stage].Get()) current->SetActive(false);
    Engine::GameObject* next = stages[index].Get();
    // Stored even if the object turns out to be gone, so a skip from there moves on to the
    // following stage.
    stage = index;
    if (!next) {
        Engine::Debug::LogError("StageManager: stage " + std::to_string(index) + " is gone");
        return;
    }
    // Active before `Init`, so the stage is already running when its life cycle starts.
    next->SetActive(true);
    StageRoad::stageEntered().Invoke(index, next->name());
    auto* lifeCycle = next->GetComponent<BaseLifeCycle>();
    if (!lifeCycle) {
        Engine::Debug::LogError("StageManager: stage " + next->name() + " has no BaseLifeCycle");
        return;
    }
    lifeCycle->SetDoctorAndPatient(choiceDoctor, choicePatient);
    // Only the last stage is started as the ending, and never stage 0: of five stages, 0 to 3 get
    // `Init(0)` and 4 gets `Init(1)`; a lone stage is played normally.
    if (index == 0 || index != count - 1) {
        lifeCycle->Init(0, {});
        return;
    }
    // The shared objects make way for the ending only; nothing here switches them on again.
    for (const auto& o : commonObjects)
        if (Engine::GameObject* go = o.Get()) go->SetActive(false);
    lifeCycle->Init(1, {});
}

void StageManager::SetStageWithFade(int32_t index, Engine::Action<> callback) {
    // The module's fade-out blocks again at once, so the switch happens untouchable.
    Common::FadeInWithWhite(Engine::Action<>(this, [this, index, callback] {
        // The caller's work comes first, while the old stage is still the current one.
        callback.Invoke();
        SetStage(index);
    }));
}

void StageManager::StopVoicesAndTweens() {
    SoundManager* sounds = SoundManager::Instance();
    sounds->StopAllEffect();
    sounds->StopAllNarr();
    Engine::Tweens::KillAll();
}

void StageManager::SkipButton() {
    // The last stage has no successor, so a press there does nothing and leaves its sounds
    // running.
    if (stage == static_cast<int32_t>(stages.size()) - 1) return;
    // Has to come before the fade: killing all tweens afterwards could end the fade too, and the
    // switch that waits for it.
    StopVoicesAndTweens();
    SetStageWithFade(stage + 1, {});
}

void StageManager::BackButton() { StopVoicesAndTweens(); }

void StageManager::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<StageManager>("StageManager")
        .Base<Engine::Behaviour>()
        .Field("choiceDoctor", &StageManager::choiceDoctor)
        .Field("choicePatient", &StageManager::choicePatient)
        .Field("soundSourceData", &StageManager::soundSourceData)
        .Field("commonObjects", &StageManager::commonObjects)
        .Field("objs", &StageManager::objs)
        .Field("aniName", &StageManager::aniName)
        .Field("stage", &StageManager::stage)
        .Field("endingSkin", &StageManager::endingSkin)
        .Field("endingSlot", &StageManager::endingSlot)
        .Field("stages", &StageManager::stages)
        .Field("bgmKey", &StageManager::bgmKey)
        .Field("test01", &StageManager::test01)
        .Method("SkipButton", &StageManager::SkipButton)
        .Method("BackButton", &StageManager::BackButton);
}
