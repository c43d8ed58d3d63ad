/*
 * Shows one particle instance at a time and replays it on request. MakeParticle fills the single
 * slot _particleObj and enables the two controls that SetInit turned off; PlayParticle and
 * OnLoopingChanged then act on whatever the slot holds and do nothing to the particles while it is
 * empty. Start should run before the first MakeParticle, because SetInit would switch the controls
 * off again.
 */
#include "devtools/particle_preview/UIParticleController.h"

#include "devtools/particle_preview/FollowEffect.h"
#include "devtools/particle_preview/TailEffect.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

void UIParticleController::Start() {
    SetInit();
    SetListeners();
}

void UIParticleController::SetInit() {
    if (auto* play = btnPlay.Get()) play->SetInteractable(false);
    if (auto* loop = toggleLooping.Get()) loop->SetInteractable(false);
}

void UIParticleController::SetListeners() {
    if (auto* play = btnPlay.Get()) play->onClick.AddListener(Engine::Action<>(this, [this] { PlayParticle(); }));
    if (auto* loop = toggleLooping.Get())
        loop->onValueChanged.AddListener(Engine::Action<bool>(this, [this](bool isOn) { OnLoopingChanged(isOn); }));
}

void UIParticleController::MakeParticle(const std::shared_ptr<Engine::Prefab>& objParticle) {
    if (!objParticle) return;
    // The slot holds one instance, so the old one is destroyed before its reference is overwritten
    // below.
    if (Engine::GameObject* shown = _particleObj.Get()) Engine::Destroy(shown);
    Engine::GameObject* copy = Engine::Instantiate(*objParticle, Engine::Vector3::zero, Engine::Quaternion::identity());
    // PlayParticle chooses the effect by searching this name, so the copy has to carry the
    // template's own name.
    copy->SetName(objParticle->name());
    _particleObj = copy;
    if (auto* play = btnPlay.Get()) play->SetInteractable(true);
    if (auto* loop = toggleLooping.Get()) {
        loop->SetInteractable(true);
        // The toggle takes its state from the first system found. If setting it raises
        // onValueChanged, OnLoopingChanged starts the particles, which is why the stop loop comes
        // last.
        if (auto* first = copy->GetComponentInChildren<Engine::ParticleSystem>(true)) loop->SetIsOn(first->main.loop);
    }
    // It waits for a press of play.
    for (auto* system : copy->GetComponentsInChildren<Engine::ParticleSystem>(true))
        system->Stop(false, Engine::EParticleStopBehavior::StopEmittingAndClear);
}

void UIParticleController::PlayParticle() {
    Engine::GameObject* shown = _particleObj.Get();
    if (!shown) return;
    const std::string& name = shown->name();
    const auto systems = shown->GetComponentsInChildren<Engine::ParticleSystem>(true);
    // The search is case-sensitive and "follow" is tested first, so a name such as "tail_follow"
    // takes this branch.
    if (name.find("follow") != std::string::npos) {
        if (auto* follow = shown->GetComponentInChildren<FollowEffect>(true)) follow->PlayEffect();
    } else if (name.find("tail") != std::string::npos) {
        if (auto* tail = shown->GetComponentInChildren<TailEffect>(true)) tail->PlayEffect({});
    } else {
        // Systems still running are stopped first, so the shared Play below starts them again.
        for (auto* system : systems)
            if (system->isPlaying()) system->Stop(false);
    }
    for (auto* system : systems) system->Play(false);
    // Sound is looked for on the root object alone, unlike the systems. Stop before Play makes the
    // clip begin again.
    if (auto* audio = shown->GetComponent<Engine::AudioSource>()) {
        audio->Stop();
        audio->Play();
    }
}

void UIParticleController::OnLoopingChanged(bool isOn) {
    if (Engine::GameObject* shown = _particleObj.Get())
        for (auto* system : shown->GetComponentsInChildren<Engine::ParticleSystem>(true)) system->main.loop = isOn;
    // Replaying at once makes the new loop setting visible; with an empty slot this call returns
    // early.
    PlayParticle();
}

void UIParticleController::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<UIParticleController>("UIParticleController")
        .Base<Engine::Behaviour>()
        .Field("btnPlay", &UIParticleController::btnPlay)
        .Field("toggleLooping", &UIParticleController::toggleLooping)
        .Method("PlayParticle", &UIParticleController::PlayParticle);
}
