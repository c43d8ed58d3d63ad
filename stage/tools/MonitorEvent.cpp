/*
 * Turns a named animation event into a sound. Start subscribes to the skeleton's events, and the
 * soundPlay flag is read as each event arrives, so other code can switch the sound on and off
 * without subscribing again.
 */
#include "stage/tools/MonitorEvent.h"

#include "engine/core/TypeRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"

void MonitorEvent::Start() {
    // Discards a value loaded through the registered field, so the sound stays off until the flag
    // is set after Start.
    soundPlay = false;
    if (!sk) return;
    sk->state().onEvent.AddListener(Engine::Action<Engine::TrackEntry*, const Engine::SkeletonEvent&>(
        this, [this](Engine::TrackEntry*, const Engine::SkeletonEvent& e) {
            if (e.name() == EVENT_NAME && soundPlay)
                Tovix::Module::Sound::SoundManager::Instance()->Extension()->Play(soundKey);
        }));
}

void MonitorEvent::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<MonitorEvent>("MonitorEvent")
        .Base<Engine::Behaviour>()
        .Field("sk", &MonitorEvent::sk)
        .Field("soundKey", &MonitorEvent::soundKey)
        .Field("soundPlay", &MonitorEvent::soundPlay);
}
