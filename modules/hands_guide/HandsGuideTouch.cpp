/*
 * Plays a tap as show, press, lift and fade, either once as a tween sequence or repeatedly as a
 * coroutine. Both routes go through the same four step methods with the same waits, so a change of
 * timing has to be made in both. The steps share the hand's and the ring's alpha: a fade leaves
 * them at zero and the next Show and Press restore them.
 */
#include "modules/hands_guide/HandsGuideTouch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

namespace Tovix::Module::HandsGuide::Scripts {

void HandsGuideTouch::StartHandGuide() {
    HandsGuide::StartHandGuide();
    StartTween();
}

void HandsGuideTouch::StopHandGuide() {
    HandsGuide::StopHandGuide();
    StopTween();
}

void HandsGuideTouch::StartTween() {
    // The ring is deactivated here and nowhere else; between loops it stays active and is merely
    // transparent.
    SetRingShown(false);
    if (loop) {
        _cPlayAuto = StartCoroutine(CPlayAuto());
        return;
    }
    Engine::Sequence s = Engine::Tweens::NewSequence();
    s.SetTarget(this);
    s.AppendInterval(startDelay);
    s.AppendCallback(Engine::Action<>(this, &HandsGuideTouch::Show));
    s.AppendInterval(spriteChangeDelay);
    s.AppendCallback(Engine::Action<>(this, &HandsGuideTouch::Press));
    s.AppendInterval(spriteChangeDelay / 2);
    s.AppendCallback(Engine::Action<>(this, &HandsGuideTouch::Lift));
    s.AppendInterval(afterDelay);
    s.AppendCallback(Engine::Action<>(this, [this] { FadeOut(false); }));
    s.AppendInterval(fadeInDuration + loopInterval);
}

// The kill ends fades already running, which carry the guide's id, and stopping the coroutine
// prevents the next step. The single tap's sequence has no id, so it is not matched here.
void HandsGuideTouch::StopTween() {
    Engine::Tweens::Kill(GuideId());
    StopCoroutine(_cPlayAuto);
}

Engine::Routine HandsGuideTouch::CPlayAuto() {
    co_await Engine::WaitForSeconds(startDelay);
    for (;;) {
        Show();
        co_await Engine::WaitForSeconds(spriteChangeDelay);
        Press();
        co_await Engine::WaitForSeconds(spriteChangeDelay / 2);
        Lift();
        co_await Engine::WaitForSeconds(afterDelay);
        FadeOut(true);
        // The fade's own time is added, so the pause counts from when the hand is gone: with 0.3
        // and 3 the next Show comes 3.3 s after the fade began.
        co_await Engine::WaitForSeconds(fadeInDuration + loopInterval);
    }
}

void HandsGuideTouch::Show() {
    Engine::SpriteRenderer* hand = HandRenderer(handle.Get());
    SetAlpha(hand, 1.0f);
    ShowSprite(hand, basicSpr);
}

void HandsGuideTouch::Press() {
    ShowSprite(HandRenderer(handle.Get()), holdSpr);
    // Undoes the previous loop's fade, which left the ring at zero.
    SetAlpha(pointEffectSRr.Get(), 1.0f);
    SetRingShown(true);
}

void HandsGuideTouch::Lift() { ShowSprite(HandRenderer(handle.Get()), basicSpr); }

void HandsGuideTouch::FadeOut(bool looping) {
    for (Engine::SpriteRenderer* r : {HandRenderer(handle.Get()), pointEffectSRr.Get()}) {
        // Either renderer may be absent; the other still fades.
        if (!r) continue;
        Engine::Tween fade = FadeTo(r, 0.0f, fadeInDuration);
        Eased(fade);
        if (looping) fade.SetId(GuideId());
    }
}

void HandsGuideTouch::SetRingShown(bool shown) {
    if (Engine::SpriteRenderer* ring = pointEffectSRr.Get()) ring->gameObject()->SetActive(shown);
}

void HandsGuideTouch::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<HandsGuideTouch>("HandsGuideTouch")
        .Base<HandsGuide>()
        .Field("afterDelay", &HandsGuideTouch::afterDelay)
        .Field("spriteChangeDelay", &HandsGuideTouch::spriteChangeDelay)
        .Field("fadeInDuration", &HandsGuideTouch::fadeInDuration)
        .Field("basicSpr", &HandsGuideTouch::basicSpr)
        .Field("holdSpr", &HandsGuideTouch::holdSpr)
        .Field("handle", &HandsGuideTouch::handle)
        .Field("pointEffectSRr", &HandsGuideTouch::pointEffectSRr);
}

}  // namespace Tovix::Module::HandsGuide::Scripts
