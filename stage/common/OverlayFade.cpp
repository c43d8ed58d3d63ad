/*
 * Runs one fade on the shared overlay, setting the colour before the change starts so that it does
 * not rise in the colour an earlier fade left.
 */
#include "stage/common/OverlayFade.h"

#include "engine/tween/Ease.h"
#include "modules/screen_effect/Fade.h"
#include "modules/screen_effect/ScreenEffectManager.h"

namespace OverlayFade {

void To(const Engine::Color& color, float alpha, Engine::Action<> then) {
    Tovix::Module::ScreenEffect::Fade* fade = Tovix::Module::ScreenEffect::ScreenEffectManager::Instance()->Fade();
    if (!fade) {
        then.Invoke();
        return;
    }
    fade->SetColor(color);
    fade->Change(alpha, DURATION, Engine::EEase::Linear, std::move(then));
}

}  // namespace OverlayFade
