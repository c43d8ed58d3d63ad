/*
 * Drags the hand to the end spot and back again, in the holding picture. Once is a single sequence
 * with both moves back to back; looping is a coroutine that plays the opening steps one time and
 * then sends single strokes in alternate directions, with a pause after each. In the loop the
 * coroutine keeps the time and the tweens only move the hand, so the two must use the same
 * duration.
 */
#include "modules/hands_guide/HandsGuideDragTwoSide.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/TransformTweens.h"

namespace Tovix::Module::HandsGuide::Scripts {

void HandsGuideDragTwoSide::Awake() {
    HandsGuide::Awake();
    // Must run before the first start, because both ways of playing set the trail back to the
    // lifetime saved here.
    TakeTrail(trailRenderer.Get(), _originTrailTime, _originTrailStartWidth);
}

void HandsGuideDragTwoSide::StartHandGuide() {
    HandsGuide::StartHandGuide();
    StartTween();
}

void HandsGuideDragTwoSide::StopHandGuide() {
    HandsGuide::StopHandGuide();
    StopTween();
}

void HandsGuideDragTwoSide::StartTween() {
    Reset();
    if (loop) {
        _cPlayAuto = StartCoroutine(CPlayAuto());
        // The coroutine does its own waiting and moving; going on would play the single gesture on
        // top of it.
        return;
    }
    SetTrailTime(trailRenderer.Get(), _originTrailTime);
    Engine::Sequence s = Engine::Tweens::NewSequence();
    s.SetTarget(this);
    s.AppendInterval(startDelay);
    s.AppendCallback(Engine::Action<>(this, [this] { ShowSprite(HandRenderer(handle.Get()), basicSpr); }));
    s.AppendInterval(spriteChangeDelay);
    s.AppendCallback(Engine::Action<>(this, [this] { ShowSprite(HandRenderer(handle.Get()), holdSpr); }));
    s.AppendInterval(moveStartDelay);
    // The way back needs the start spot as well, so with any of the three unset neither move is
    // added. Both targets are read now, before the delays have run.
    if (handle && startSpot && endSpot) {
        s.Append(Engine::Tweens::Move(handle.Get(), endSpot->position(), moveDuration));
        s.Append(Engine::Tweens::Move(handle.Get(), startSpot->position(), moveDuration));
    }
}

void HandsGuideDragTwoSide::StopTween() {
    // Two things can be under way: a stroke, found by its id, and the coroutine that would send
    // the next one. Ending just the stroke would let the hand set off again after the pause.
    Engine::Tweens::Kill(GuideId());
    StopCoroutine(_cPlayAuto);
}

void HandsGuideDragTwoSide::Reset() {
    if (handle && startSpot) handle->SetPosition(startSpot->position());
    ShowSprite(HandRenderer(handle.Get()), basicSpr);
}

Engine::Routine HandsGuideDragTwoSide::CPlayAuto() {
    co_await Engine::WaitForSeconds(startDelay);
    ShowSprite(HandRenderer(handle.Get()), basicSpr);
    co_await Engine::WaitForSeconds(spriteChangeDelay);
    ShowSprite(HandRenderer(handle.Get()), holdSpr);
    co_await Engine::WaitForSeconds(moveStartDelay);
    // Goes to the end spot first, then to the start spot, and so on without an exit; StopCoroutine
    // ends it. Each stroke leaves from where the last one finished, so the hand does not jump back
    // between them.
    for (bool toEnd = true;; toEnd = !toEnd) {
        SetTrailTime(trailRenderer.Get(), _originTrailTime);
        Stroke(toEnd ? endSpot.Get() : startSpot.Get());
        // Waits as long as the stroke takes, so the trail is switched over when the hand arrives.
        // With a move of 2 seconds and a pause of 3, strokes begin 5 seconds apart.
        co_await Engine::WaitForSeconds(moveDuration);
        SetTrailTime(trailRenderer.Get(), -1.0f);
        co_await Engine::WaitForSeconds(loopInterval);
    }
}

// Reads the target's position as the stroke begins, so a spot that has moved is picked up by the
// next stroke. With no hand or target it gives an empty tween, and the caller's waits still pass
// as usual.
Engine::Tween HandsGuideDragTwoSide::Stroke(Engine::Transform* to) {
    if (!handle || !to) return {};
    return Engine::Tweens::Move(handle.Get(), to->position(), moveDuration).SetId(GuideId());
}

void HandsGuideDragTwoSide::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<HandsGuideDragTwoSide>("HandsGuideDragTwoSide")
        .Base<HandsGuide>()
        .Field("moveDuration", &HandsGuideDragTwoSide::moveDuration)
        .Field("moveStartDelay", &HandsGuideDragTwoSide::moveStartDelay)
        .Field("spriteChangeDelay", &HandsGuideDragTwoSide::spriteChangeDelay)
        .Field("startSpot", &HandsGuideDragTwoSide::startSpot)
        .Field("endSpot", &HandsGuideDragTwoSide::endSpot)
        .Field("basicSpr", &HandsGuideDragTwoSide::basicSpr)
        .Field("holdSpr", &HandsGuideDragTwoSide::holdSpr)
        .Field("handle", &HandsGuideDragTwoSide::handle)
        .Field("trailRenderer", &HandsGuideDragTwoSide::trailRenderer)
        .Method("Reset", &HandsGuideDragTwoSide::Reset);
}

}  // namespace Tovix::Module::HandsGuide::Scripts
