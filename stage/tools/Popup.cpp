/*
 * Opens and closes a panel with two half-second tweens side by side, one on the dim's alpha and
 * one on the panel's scale. Appear and Disappear mirror each other, and both report through act
 * when the scale tween ends. With no panel set there is no tween to wait for, so act runs at once.
 */
#include "stage/tools/Popup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "stage/common/Common.h"
#include "stage/common/SpriteFade.h"

void Popup::Appear(Engine::Action<> act) {
    Common::PlaySound(OPEN_KEY);
    if (back) Common::SetUserTouch(back->gameObject(), true);
    FadeSprite(back.Get(), DIM, POP);
    if (!popup) {
        act.Invoke();
        return;
    }
    Engine::Tweens::Scale(popup.Get(), 1.0f, POP).SetEase(Engine::EEase::OutBack).OnComplete(std::move(act));
}

void Popup::Disappear(Engine::Action<> act) {
    Common::PlaySound(CLOSE_KEY);
    FadeSprite(back.Get(), 0, POP);
    // Unblocking waits in this callback, ahead of act, so touches stay blocked while the panel
    // shrinks.
    Engine::Action<> closed(this, [this, act] {
        if (back) Common::SetUserTouch(back->gameObject(), false);
        act.Invoke();
    });
    if (!popup) {
        closed.Invoke();
        return;
    }
    Engine::Tweens::Scale(popup.Get(), 0.0f, POP).SetEase(Engine::EEase::InBack).OnComplete(std::move(closed));
}

void Popup::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<Popup>("Popup")
        .Base<Engine::Behaviour>()
        .Field("back", &Popup::back)
        .Field("popup", &Popup::popup);
}
