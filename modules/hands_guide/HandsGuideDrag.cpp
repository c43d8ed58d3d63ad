/*
 * Shows a drag from the start spot to the end spot: the hand fades in, changes to the holding
 * picture, moves, and fades out. StartTween puts the hand back first, then plays the gesture once
 * or hands over to a coroutine that waits and starts a repeating sequence. The fades are tweens of
 * their own beside that sequence, so in a loop each carries the guide's id as well.
 */
#include "modules/hands_guide/HandsGuideDrag.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/TransformTweens.h"

namespace Tovix::Module::HandsGuide::Scripts {

void HandsGuideDrag::Awake() {
    HandsGuide::Awake();
    TakeTrail(trailRenderer.Get(), _originTrailTime, _originTrailStartWidth);
}

void HandsGuideDrag::StartHandGuide() {
    HandsGuide::StartHandGuide();
    StartTween();
}

void HandsGuideDrag::StopHandGuide() {
    HandsGuide::StopHandGuide();
    StopTween();
}

void HandsGuideDrag::StartTween() {
    // Done before the delay, so the hand already waits at the start spot with its basic picture.
    Reset();
    if (loop) {
        _cPlayAuto = StartCoroutine(CPlayAuto());
    } else {
        PlayGesture(false);
    }
}

void HandsGuideDrag::StopTween() {
    // Kills the repeating sequence and its tagged fades; the coroutine is stopped too, as it may
    // still be waiting to build the sequence.
    Engine::Tweens::Kill(GuideId());
    StopCoroutine(_cPlayAuto);
}

void HandsGuideDrag::Reset() {
    if (handle && startSpot) handle->SetPosition(startSpot->position());
    ShowSprite(HandRenderer(handle.Get()), basicSpr);
}

Engine::Routine HandsGuideDrag::CPlayAuto() {
    co_await Engine::WaitForSeconds(startDelay);
    PlayGesture(true);
}

void HandsGuideDrag::PlayGesture(bool looping) {
    Engine::Sequence s = Engine::Tweens::NewSequence();
    s.SetTarget(this);
    // Brings the hand back into view on every pass, since the previous one ended by fading it to
    // zero. The fade takes one second alongside the sequence and does not delay the steps that
    // follow.
    s.AppendCallback(Engine::Action<>(this, [this, looping] {
        // Every stroke starts from the start spot.
        if (handle && startSpot) handle->SetPosition(startSpot->position());
        if (Engine::SpriteRenderer* hand = HandRenderer(handle.Get())) {
            Engine::Tween fade = FadeTo(hand, 1.0f, 1.0);
            // Killing the sequence would not reach a fade started from its callback, so the fade
            // needs the id itself.
            if (looping) fade.SetId(GuideId());
            ShowSprite(hand, basicSpr);
        }
    }));
    s.AppendInterval(spriteChangeDelay);
    s.AppendCallback(Engine::Action<>(this, [this] {
        ShowSprite(HandRenderer(handle.Get()), holdSpr);
        // Restores the lifetime remembered in Awake, which the end of the previous stroke replaced
        // with -1.
        SetTrailTime(trailRenderer.Get(), _originTrailTime);
    }));
    s.AppendInterval(moveStartDelay);
    // The end position is read once, when the sequence is built, and stays the target of every
    // pass; the start position is read afresh in the callback above. Without a hand or end spot
    // the other steps still play.
    if (handle && endSpot) s.Append(Engine::Tweens::Move(handle.Get(), endSpot->position(), moveDuration));
    s.AppendCallback(Engine::Action<>(this, [this, looping] {
        SetTrailTime(trailRenderer.Get(), -1.0f);
        if (Engine::SpriteRenderer* hand = HandRenderer(handle.Get())) {
            Engine::Tween fade = FadeTo(hand, 0.0f, fadeOutDuration);
            if (looping) fade.SetId(GuideId());
        }
    }));
    if (looping) {
        // The fade-out runs inside this pause. If it lasts longer than the pause, the next pass
        // begins while it is still running.
        s.AppendInterval(loopInterval);
        s.SetLoops(-1);
        s.SetId(GuideId());
    }
    // The curve is set on the whole sequence, not on the move alone, so it bears on the delays and
    // callbacks as well.
    Eased(s);
}

void HandsGuideDrag::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<HandsGuideDrag>("HandsGuideDrag")
        .Base<HandsGuide>()
        .Field("moveDuration", &HandsGuideDrag::moveDuration)
        .Field("moveStartDelay", &HandsGuideDrag::moveStartDelay)
        .Field("spriteChangeDelay", &HandsGuideDrag::spriteChangeDelay)
        .Field("fadeOutDuration", &HandsGuideDrag::fadeOutDuration)
        .Field("startSpot", &HandsGuideDrag::startSpot)
        .Field("endSpot", &HandsGuideDrag::endSpot)
        .Field("basicSpr", &HandsGuideDrag::basicSpr)
        .Field("holdSpr", &HandsGuideDrag::holdSpr)
        .Field("handle", &HandsGuideDrag::handle)
        .Field("trailRenderer", &HandsGuideDrag::trailRenderer)
        .Method("Reset", &HandsGuideDrag::Reset);
}

}  // namespace Tovix::Module::HandsGuide::Scripts
