/*
 * Drives a tap marker from its own skeleton animation, with no per-frame code. Start loops "idle"
 * and subscribes to its events; OnDisable puts it back to rest. The two free functions hold what
 * this marker shares with TouchPointDelay.
 */
#include "stage/tools/TouchPoint.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/TrackEntry.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"

// The key is captured by value, so changing the soundKey field later does not alter the sound. A
// null skeleton or collider skips just its own half.
void ListenToTouchPointBeats(Engine::Behaviour* owner, Engine::SkeletonAnimation* sk, Engine::Collider2D* collider,
                             const std::string& soundKey) {
    if (sk)
        sk->state().onEvent.AddListener(Engine::Action<Engine::TrackEntry*, const Engine::SkeletonEvent&>(
            owner, [soundKey](Engine::TrackEntry*, const Engine::SkeletonEvent& e) {
                if (e.name() == TouchPoint::BEAT_EVENT)
                    Tovix::Module::Sound::SoundManager::Instance()->Extension()->Play(soundKey);
            }));
    if (collider) collider->SetEnabled(true);
}

void RestTouchPoint(Engine::SkeletonAnimation* sk) {
    if (!sk) return;
    sk->ClearTrack(0);
    sk->SetAnimation(0, TouchPoint::IDLE, true);
}

void TouchPoint::Start() {
    // The delay sits on the track entry, so it postpones the first start and not each loop: 2 s
    // gives beats at 2.5, 3.5 and 4.5.
    if (sk)
        if (Engine::TrackEntryPtr entry = sk->SetAnimation(0, IDLE, true)) entry->delay = delay;
    ListenToTouchPointBeats(this, sk.Get(), collider.Get(), soundKey);
}

void TouchPoint::OnDisable() { RestTouchPoint(sk.Get()); }

void TouchPoint::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<TouchPoint>("TouchPoint")
        .Base<Engine::Behaviour>()
        .Field("sk", &TouchPoint::sk)
        .Field("delay", &TouchPoint::delay)
        .Field("collider", &TouchPoint::collider)
        .Field("soundKey", &TouchPoint::soundKey);
}
