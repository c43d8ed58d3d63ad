/*
 * Swings the hand along an arc and leaves a trail behind it. A looping guide goes through a
 * coroutine that waits once and then builds an endlessly repeating sequence; a single gesture is
 * built at once. Stopping has to deal with both stages, the wait and the sequence.
 */
#include "modules/hands_guide/HandsGuideCircle.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/TransformTweens.h"

namespace Tovix::Module::HandsGuide::Scripts {

void HandsGuideCircle::Awake() {
    HandsGuide::Awake();
    TakeTrail(trailRenderer.Get(), _originTrailTime, _originTrailStartWidth);
    if (circle) circle->SetLocalScale(Engine::Vector3(radius, radius, radius));
    if (handle) handle->SetLocalPosition(Engine::Vector3(0, radius, 0));
}

void HandsGuideCircle::StartHandGuide() {
    HandsGuide::StartHandGuide();
    StopTween();
    StartTween();
}

void HandsGuideCircle::StopHandGuide() {
    HandsGuide::StopHandGuide();
    StopTween();
}

void HandsGuideCircle::StartTween() {
    if (loop) {
        _cPlayAuto = StartCoroutine(CPlayAuto());
    } else {
        PlayGesture(false);
    }
}

void HandsGuideCircle::StopTween() {
    // The id finds the repeating sequence, and stopping the coroutine covers a guide still in its
    // first wait, which would otherwise start swinging after the stop.
    Engine::Tweens::Kill(GuideId());
    StopCoroutine(_cPlayAuto);
    if (circle) circle->SetLocalRotation(Engine::Quaternion::identity());
}

Engine::Routine HandsGuideCircle::CPlayAuto() {
    co_await Engine::WaitForSeconds(FIRST_WAIT);
    PlayGesture(true);
}

void HandsGuideCircle::PlayGesture(bool looping) {
    // The turn below needs a circle to act on; without one no sequence is made.
    if (!circle) return;
    Engine::Sequence s = Engine::Tweens::NewSequence();
    s.SetTarget(this);
    // Runs at the head of every pass. The order matters: the circle goes back, the hand follows
    // it, and then the trail is cleared, so the jump back from the end of the arc leaves no
    // streak.
    s.AppendCallback(Engine::Action<>(this, [this] {
        // Each swing starts from the rest angle.
        if (circle) circle->SetLocalRotation(Engine::Quaternion::identity());
        FollowPivot();
        if (Engine::TrailRenderer* trail = trailRenderer.Get()) trail->Clear();
    }));
    // Turns to an absolute angle, which works as a swing because the callback above has put the
    // circle back to zero. With the defaults it goes from 0 to 60 degrees in one second.
    s.Append(Engine::Tweens::LocalRotateZ(circle.Get(), rotateAngle, rotateDuration)
                 .OnUpdate(Engine::Action<>(this, &HandsGuideCircle::FollowPivot)));
    if (looping) {
        // With the defaults a pass lasts four seconds: one of swing and three of rest at the end
        // of the arc. The id is what lets StopTween find this loop.
        s.AppendInterval(loopInterval);
        s.SetLoops(-1);
        s.SetId(GuideId());
    } else {
        s.AppendInterval(rotateDuration);
    }
}

// Called from the reset callback and on each update of the turn, so the hand keeps to the pivot
// throughout a pass.
void HandsGuideCircle::FollowPivot() {
    if (handle && pivot) handle->SetPosition(pivot->position());
}

void HandsGuideCircle::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<HandsGuideCircle>("HandsGuideCircle")
        .Base<HandsGuide>()
        .Field("radius", &HandsGuideCircle::radius)
        .Field("rotateDuration", &HandsGuideCircle::rotateDuration)
        .Field("rotateAngle", &HandsGuideCircle::rotateAngle)
        .Field("circle", &HandsGuideCircle::circle)
        .Field("pivot", &HandsGuideCircle::pivot)
        .Field("handle", &HandsGuideCircle::handle)
        .Field("trailRenderer", &HandsGuideCircle::trailRenderer);
}

}  // namespace Tovix::Module::HandsGuide::Scripts
