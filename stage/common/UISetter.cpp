// UISetter's scene changes and screen fades.
#include "stage/common/UISetter.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "modules/screen_effect/Fade.h"
#include "modules/screen_effect/LoadingProgress.h"
#include "modules/screen_effect/ScreenEffectManager.h"
#include "modules/screen_effect/ScreenExtension.h"
#include "stage/common/OverlayFade.h"
#include "stage/common/Util.h"
#include "stage/framework/GameData.h"

using Engine::Action;
using Tovix::Module::ScreenEffect::Fade;
using Tovix::Module::ScreenEffect::ScreenEffectManager;

namespace {

// What is left of a scene once it is left must not move on into the next: every tween goes but
// the screen effects' own fades, which carry the transition.
void KillSceneTweens() { Engine::Tweens::KillAllExcept(Fade::FADE_ANIM_ID); }

// The progress overlay's bar fills from the left with its fill and handle at their own size,
// whatever the last scene did to it.
void ResetProgressBar() {
    // The overlay or its slider may be missing, and then nothing is reset; the fill and the handle
    // are each checked in the same way.
    auto* overlay = ScreenEffectManager::Instance()->LoadingProgress();
    Engine::Slider* bar = overlay ? overlay->slider.Get() : nullptr;
    if (!bar) return;
    bar->direction = Engine::ESliderDirection::LeftToRight;
    if (Engine::RectTransform* fill = bar->fillRect.Get()) fill->SetLocalScale(Engine::Vector3::one);
    if (Engine::RectTransform* handle = bar->handleRect.Get()) handle->SetLocalScale(Engine::Vector3::one);
}

}  // namespace

// Both statics are built on the first call, so a caller can subscribe at any moment without
// depending on the order in which globals are set up. The reset is registered once along with
// them, and clears the listeners when it runs.
Engine::Event<std::string, UISetter::ScreenEffectType>& UISetter::sceneMoveStarted() {
    static Engine::Event<std::string, ScreenEffectType> event;
    static const bool resetRegistered = [] {
        Engine::RegisterReset("stage.common.scene_move", [] { event.RemoveAllListeners(); });
        return true;
    }();
    (void)resetRegistered;
    return event;
}

void UISetter::OnMoveToScene(const std::string& sceneName, ScreenEffectType screenEffectType, Action<> endCallBack) {
    // With no active scene, preScene keeps its earlier value. It is written before anything else,
    // so listeners and the transition can already read it.
    if (Engine::Scene* active = Engine::SceneManager::GetActiveScene()) GameData::Instance()->preScene = active->name();
    // Listeners run inside this call, while the old scene is still active. A tween they start
    // without the fades' id is killed by the LoadingProgress case straight after.
    sceneMoveStarted().Invoke(sceneName, screenEffectType);

    ScreenEffectManager* effects = ScreenEffectManager::Instance();
    Util* util = Util::Instance();
    switch (screenEffectType) {
        case ScreenEffectType::Fade:
            // The lambda copies the name and the callback because it runs at full white, long
            // after this function has returned.
            effects->Extension->FadeInWithWhite(Action<>(util,
                                                         [sceneName, endCallBack] {
                                                             // The kill waits for full white, so the old scene
                                                             // goes on moving while it is being covered.
                                                             KillSceneTweens();
                                                             Engine::SceneManager::LoadScene(sceneName);
                                                             endCallBack.Invoke();
                                                         }),
                                                Action<>(effects, [effects] { effects->Extension->FadeOut(); }));
            break;
        case ScreenEffectType::LoadingSpine:
            effects->Extension->ShowLoadingSpine(
                Action<>(util, [sceneName] { Engine::SceneManager::LoadScene(sceneName); }),
                Action<>(effects, [effects] { effects->SetCanvasCamera(); }));
            break;
        case ScreenEffectType::LoadingProgress:
            // Killing comes first: a tween still scaling the bar's fill or handle would write over
            // the reset on its next update.
            KillSceneTweens();
            ResetProgressBar();
            util->LoadSceneAsyncWithProgress(sceneName, std::move(endCallBack));
            break;
        case ScreenEffectType::LoadingAnimation:
            util->LoadSceneAsyncWithSprite(sceneName);
            break;
        // A kind without a case, such as None, has still set preScene and raised the event, but no
        // scene is loaded.
        default:
            break;
    }
}

namespace {

// Shared by both public fades. The 1.0f is the alpha to reach, not a time.
void FadeInThenOut(const Engine::Color& color, Action<> endCallback) {
    ScreenEffectManager* manager = ScreenEffectManager::Instance();
    // True turns the touch blocker on and false turns it off, which is the reverse of how the name
    // reads.
    manager->SetTouchable(true);
    OverlayFade::To(color, 1.0f, Action<>(manager, [manager, endCallback] {
                        // The blocker goes off before the callback, so the callback finds the
                        // screen fully covered but touchable; clearing starts only after it
                        // returns.
                        manager->SetTouchable(false);
                        endCallback.Invoke();
                        manager->Extension->FadeOut();
                    }));
}

}  // namespace

void UISetter::FadeInWithWhite(Action<> endCallback) { FadeInThenOut(Engine::Color::white, std::move(endCallback)); }

void UISetter::FadeInWithBlack(Action<> endCallback) { FadeInThenOut(Engine::Color::black, std::move(endCallback)); }
