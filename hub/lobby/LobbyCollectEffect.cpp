/*
 * Runs the popup as a chain of callbacks. Appear dims the backdrop and scales the popup up, the
 * mascot starts when that tween completes, and a timer started in the same call later whitens the
 * screen and hands over to Disappear. Disappear undoes dim and scale with zero durations,
 * deactivates the object and only then reports back.
 */
#include "hub/lobby/LobbyCollectEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "hub/lobby/LobbyTail.h"
#include "stage/common/Common.h"
#include "stage/common/SpriteFade.h"

namespace {

constexpr float STAR_PULSE = 1.1f;

}  // namespace

void LobbyCollectEffect::Appear(Engine::Action<> act, Engine::Action<> endAct) {
    if (back) Common::SetUserTouch(back->gameObject(), true);
    FadeSprite(back.Get(), DIM, POP);
    Engine::Action<> opened(this, [this, act] {
        if (Engine::SkeletonAnimation* mascot = mirafu.Get()) {
            mascot->gameObject()->SetActive(true);
            LobbyTail::Play(MASCOT_KEY);
            Common::SetAnimation(mascot, MASCOT_ANIMATION, true);
        }
        act.Invoke();
    });
    if (popup) {
        Engine::Tweens::Scale(popup.Get(), 1.0f, POP).SetEase(Engine::EEase::OutBack).OnComplete(std::move(opened));
    } else {
        // Without a popup transform there is no tween to wait for, so the callback runs at once
        // and `act` is still invoked.
        opened.Invoke();
    }
    if (star) Engine::Tweens::Scale(star.Get(), STAR_PULSE, POP).SetLoops(-1, Engine::ELoopType::Yoyo);
    // The time counts from the call, not from the end of the opening tween, so the opened popup
    // stands for SHOW_SECONDS less POP.
    Common::DelayCallback(SHOW_SECONDS, Engine::Action<>(this, [this, endAct] {
                              Common::FadeInWithWhite(Engine::Action<>(this, [this, endAct] { Disappear(endAct); }));
                          }));
}

void LobbyCollectEffect::Disappear(Engine::Action<> act) {
    FadeSprite(back.Get(), 0, 0);
    // `act` comes last, so the caller finds the object already inactive and the backdrop's touch
    // off.
    Engine::Action<> closed(this, [this, act] {
        if (back) Common::SetUserTouch(back->gameObject(), false);
        gameObject()->SetActive(false);
        act.Invoke();
    });
    if (popup) {
        Engine::Tweens::Scale(popup.Get(), 0.0f, 0).SetEase(Engine::EEase::InBack).OnComplete(std::move(closed));
    } else {
        closed.Invoke();
    }
}

void LobbyCollectEffect::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<LobbyCollectEffect>("LobbyCollectEffect")
        .Base<Popup>()
        .Field("mirafu", &LobbyCollectEffect::mirafu)
        .Field("star", &LobbyCollectEffect::star);
}
