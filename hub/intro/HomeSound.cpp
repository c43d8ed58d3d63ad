/*
 * Starts the home scene's sounds by key through the sound manager. Awake hands over the table
 * before Start plays the first keys; after that, sounds follow the skeleton's events and the
 * button, which is bound by its registered method name.
 */
#include "hub/intro/HomeSound.h"

#include "engine/core/TypeRegistry.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"

using Tovix::Module::Sound::SoundManager;

void HomeSound::Awake() {
    if (soundSourceData) SoundManager::Instance()->InitSoundSourceData(soundSourceData);
}

void HomeSound::Start() {
    auto* sound = SoundManager::Instance()->Extension();
    sound->Play("bgm_home");
    sound->Play("narr_title");
    // Without a skeleton the music and narration still play; just the siren is left out.
    if (Engine::SkeletonAnimation* home = sk.Get())
        home->state().onEvent.AddListener(
            Engine::Action<Engine::TrackEntry*, const Engine::SkeletonEvent&>(this, &HomeSound::HandleEvent));
}

void HomeSound::HandleEvent(Engine::TrackEntry*, const Engine::SkeletonEvent& e) {
    // Other events of the animation pass silently. The key's spelling is the one the test looks
    // up.
    if (e.name() == AMBULANCE_EVENT) SoundManager::Instance()->Extension()->Play("home_embulance");
}

void HomeSound::PlayButtonSound() { SoundManager::Instance()->Extension()->Play("play_button"); }

void HomeSound::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<HomeSound>("HomeSound")
        .Base<Engine::Behaviour>()
        .Field("soundSourceData", &HomeSound::soundSourceData)
        .Field("sk", &HomeSound::sk)
        .Method("PlayButtonSound", &HomeSound::PlayButtonSound);
}
