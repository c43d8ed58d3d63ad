/*
 * Restarts a one-shot "idle" from an endless coroutine, while the shared TouchPoint helpers handle
 * the sound, the collider and the rest pose.
 */
#include "stage/tools/TouchPointDelay.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "stage/tools/TouchPoint.h"

void TouchPointDelay::Start() {
    StartCoroutine(CBeat());
    ListenToTouchPointBeats(this, sk.Get(), collider.Get(), soundKey);
}

// The first pass plays at once and the wait follows, so with a 4 s delay and a beat at 0.5 s,
// sounds come at 0.5, 4.5 and 8.5.
Engine::Routine TouchPointDelay::CBeat() {
    for (;;) {
        if (sk) sk->SetAnimation(0, TouchPoint::IDLE, false);
        co_await Engine::WaitForSecondsRealtime(delay);
    }
}

void TouchPointDelay::OnDisable() { RestTouchPoint(sk.Get()); }

void TouchPointDelay::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<TouchPointDelay>("TouchPointDelay")
        .Base<Engine::Behaviour>()
        .Field("sk", &TouchPointDelay::sk)
        .Field("collider", &TouchPointDelay::collider)
        .Field("delay", &TouchPointDelay::delay)
        .Field("soundKey", &TouchPointDelay::soundKey);
}
