/*
 * Plays the fades, the spotlight and the loading overlays for callers, using overlays fetched from
 * the manager together with its touch blocker. Fades lower the blocker when the last one ends and
 * delayed hides lower it with their overlay, while the spotlight moves leave it up. Fades and
 * loading overlays share one slot, _onSceneLoaded, so a later call replaces the action an earlier
 * one stored; the next scene load runs what is there and empties it.
 */
#include "modules/screen_effect/ScreenExtension.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Slider.h"
#include "modules/screen_effect/Fade.h"
#include "modules/screen_effect/Focus.h"
#include "modules/screen_effect/LoadingProgress.h"
#include "modules/screen_effect/LoadingSpine.h"
#include "modules/screen_effect/LoadingSprite.h"
#include "modules/screen_effect/LoadingSpriteNoBG.h"
#include "modules/screen_effect/ScreenEffectManager.h"

namespace Tovix::Module::ScreenEffect {

namespace {
// Logged when a show finds its overlay already up, or a hide finds it already down. Both flip-book
// overlays use the sprite pair.
constexpr const char* PROGRESS_ALREADY_SHOWN = "이미 LoadingProgress가 활성화 되어 있습니다.";
constexpr const char* PROGRESS_ALREADY_HIDDEN = "이미 LoadingProgress가 비활성화 되어 있습니다.";
constexpr const char* SPRITE_ALREADY_SHOWN = "이미 LoadingSprite가 활성화 되어 있습니다.";
constexpr const char* SPRITE_ALREADY_HIDDEN = "이미 LoadingSprite가 비활성화 되어 있습니다.";
constexpr const char* SPINE_ALREADY_PLAYING = "이미 LoadingSpine은 애니메이션 출력중입니다.";

// A missing overlay counts as hidden, so callers may pass a getter's result unchecked.
bool Shown(const Engine::Component* overlay) { return overlay && overlay->gameObject()->activeSelf(); }
}  // namespace

ScreenEffectManager* ScreenExtension::Manager() { return ScreenEffectManager::Instance(); }

void ScreenExtension::Awake() {
    Engine::DontDestroyOnLoad(gameObject());
    // The returned id is kept because OnDestroy needs it to remove this listener; left in place,
    // it would outlive the component.
    _sceneLoadedListener = Engine::SceneManager::sceneLoaded().AddListener(
        Engine::Action<std::string>(this, [this](std::string) { OnSceneLoaded(); }));
}

void ScreenExtension::OnDestroy() {
    // A negative id means that there is nothing to remove.
    if (_sceneLoadedListener >= 0) Engine::SceneManager::sceneLoaded().RemoveListener(_sceneLoadedListener);
    _sceneLoadedListener = -1;
}

void ScreenExtension::OnSceneLoaded() {
    // Works on a copy, because the action may start another fade and so overwrite the slot while
    // it is still running.
    Engine::Action<> action = _onSceneLoaded;
    action.Invoke();
    // Also drops an action stored by the one that just ran.
    _onSceneLoaded = nullptr;
}

// ---- fades ----

void ScreenExtension::FadeInWithBlack(Engine::Action<> endCallback, Engine::Action<> onSceneLoaded) {
    StartFade("called FadeInWithBlack", &Engine::Color::black, false, 1.0f, BLACK_FADE_IN_DURATION,
              std::move(endCallback), std::move(onSceneLoaded));
}

void ScreenExtension::FadeInWithWhite(Engine::Action<> endCallback, Engine::Action<> onSceneLoaded) {
    StartFade("called FadeInWithWhite", &Engine::Color::white, false, 1.0f, FADE_DURATION, std::move(endCallback),
              std::move(onSceneLoaded));
}

void ScreenExtension::FadeOut(Engine::Action<> endCallback, Engine::Action<> onSceneLoaded) {
    // Without a colour the current tint stays, so after FadeInWithBlack the black that covers the
    // screen is what clears away.
    StartFade("called FadeOut", nullptr, true, 0.0f, FADE_DURATION, std::move(endCallback), std::move(onSceneLoaded));
}

void ScreenExtension::FadeOutWithWhite(Engine::Action<> endCallback, Engine::Action<> onSceneLoaded) {
    StartFade("called FadeOut", &Engine::Color::white, true, 0.0f, FADE_DURATION, std::move(endCallback),
              std::move(onSceneLoaded));
}

void ScreenExtension::FadeOutWithBlack(Engine::Action<> endCallback, Engine::Action<> onSceneLoaded) {
    StartFade("called FadeOut", &Engine::Color::black, true, 0.0f, FADE_DURATION, std::move(endCallback),
              std::move(onSceneLoaded));
}

// Common path of all fades: blocks touches, prepares tint and start alpha, then moves the alpha to
// `target`. A fade out is forced to start from 1; for a fade in no start alpha is set here.
void ScreenExtension::StartFade(const char* logLine, const Engine::Color* color, bool fadeOut, float target,
                                float duration, Engine::Action<> endCallback, Engine::Action<> onSceneLoaded) {
    Engine::Debug::Log(logLine);
    // Stored even when empty, so a fade without an action drops the one an earlier call left
    // waiting.
    _onSceneLoaded = std::move(onSceneLoaded);
    ScreenEffectManager* manager = Manager();
    manager->SetTouchable(true);
    ScreenEffect::Fade* fade = manager->Fade();
    if (!fade) return;
    if (color) fade->SetColor(*color);
    if (fadeOut) fade->SetAlpha(1.0f);
    // The end callback is built before Change returns its tween, so it cannot capture that tween.
    // The number lets it find its own entry in _runningFades instead.
    const int serial = ++_fadeSerial;
    Engine::Tween tween =
        fade->Change(target, duration, Engine::EEase::Linear, Engine::Action<>(this, [this, serial, endCallback] {
                         // The bookkeeping comes first, so a fade started by endCallback raises
                         // the blocker after this one has lowered it, and not the other way round.
                         OnFadeEnded(serial);
                         endCallback.Invoke();
                     }));
    _runningFades.push_back({serial, tween});
}

// Lowers the blocker once no fade is left. If fades 1 and 2 overlap and 1 ends first, its entry
// goes but 2 is still active, so touches stay blocked until 2 ends.
void ScreenExtension::OnFadeEnded(int serial) {
    // A fade killed from outside never ends; it must not hold the blocker for ever.
    std::erase_if(_runningFades, [serial](const RunningFade& f) { return f.serial == serial || !f.tween.IsActive(); });
    if (_runningFades.empty()) Manager()->SetTouchable(false);
}

// ---- spotlight ----

namespace {
// Wraps the caller's callback so that the log line comes before it. The callback is captured by
// value, since it runs long after this function has returned.
Engine::Action<> LogEndThen(Engine::Object* owner, Engine::Action<> endCallback) {
    return Engine::Action<>(owner, [endCallback] {
        Engine::Debug::Log("end");
        endCallback.Invoke();
    });
}
}  // namespace

void ScreenExtension::FocusIn(Engine::Vector2 position, float duration, Engine::EEase ease,
                              std::shared_ptr<Engine::Texture2D> maskTexture, Engine::Action<> endCallback) {
    FocusMove(
        "called FocusIn", position, Focus::OPEN_SCALE, Focus::CLOSED_SCALE, duration, maskTexture,
        [ease](ScreenEffect::Focus& focus) { focus.SetEase(ease); }, LogEndThen(this, std::move(endCallback)));
}

void ScreenExtension::FocusIn(Engine::Vector2 position, float duration, const Engine::AnimationCurve& ease,
                              std::shared_ptr<Engine::Texture2D> maskTexture, Engine::Action<> endCallback) {
    // Capturing the curve by reference is sound because FocusMove calls the selector before it
    // returns and does not keep it.
    FocusMove(
        "called FocusIn", position, Focus::OPEN_SCALE, Focus::CLOSED_SCALE, duration, maskTexture,
        [&ease](ScreenEffect::Focus& focus) { focus.SetEase(ease); }, LogEndThen(this, std::move(endCallback)));
}

void ScreenExtension::FocusOut(Engine::Vector2 position, float duration, Engine::EEase,
                               std::shared_ptr<Engine::Texture2D> texture, Engine::Action<> endCallback) {
    FocusMove("called FocusOut", position, Focus::CLOSED_SCALE, Focus::OPEN_SCALE, duration, texture, nullptr,
              Engine::Action<>(this, [endCallback] {
                  // Leaves the fade overlay tinted white when the spotlight has opened, so a later
                  // FadeOut, which brings no colour of its own, clears from white.
                  if (ScreenEffect::Fade* fade = Manager()->Fade()) fade->SetColor(Engine::Color::white);
                  endCallback.Invoke();
              }));
}

void ScreenExtension::FocusOut(Engine::Vector2 position, float duration, const Engine::AnimationCurve&,
                               std::shared_ptr<Engine::Texture2D> texture, Engine::Action<> endCallback) {
    FocusOut(position, duration, Engine::EEase::Linear, std::move(texture), std::move(endCallback));
}

// Common path of the spotlight moves, closing or opening depending on `from` and `to`. A null
// texture or selector keeps what the focus already has. The blocker is raised here but not lowered
// at the end; that is left to the caller.
void ScreenExtension::FocusMove(const char* logLine, Engine::Vector2 position, float from, float to, float duration,
                                const std::shared_ptr<Engine::Texture2D>& texture,
                                const std::function<void(ScreenEffect::Focus&)>& selectEase, Engine::Action<> done) {
    Engine::Debug::Log(logLine);
    ScreenEffectManager* manager = Manager();
    manager->SetTouchable(true);
    ScreenEffect::Focus* focus = manager->Focus();
    if (!focus) return;
    focus->SetAlpah(1.0f);
    focus->SetPosition(position.x, position.y);
    // The start size must be set before Change, so that the move begins at `from` and not where
    // the last one stopped.
    focus->SetSize(from);
    if (texture) focus->SetTexture2D(texture);
    if (selectEase) selectEase(*focus);
    focus->Change(to, duration, std::move(done));
}

// ---- loading overlays ----

Engine::Slider* ScreenExtension::ShowLoadingProgress(bool autoSliding, float frameRate, float sliderMoveAmount,
                                                     Engine::Action<> onSceneLoaded) {
    ScreenEffectManager* manager = Manager();
    ScreenEffect::LoadingProgress* overlay = manager->LoadingProgress();
    if (!overlay) return nullptr;
    if (Shown(overlay)) {
        Engine::Debug::LogWarning(PROGRESS_ALREADY_SHOWN);
        return nullptr;
    }
    // Set only after the checks above, so a refused call does not replace the action that belongs
    // to the overlay on show.
    _onSceneLoaded = std::move(onSceneLoaded);
    manager->SetTouchable(true);
    overlay->Reset();
    overlay->gameObject()->SetActive(true);
    return overlay->StartAnimation(frameRate, sliderMoveAmount, autoSliding);
}

namespace {
// The loading overlays other than the character hide alike: after `delay` the blocker lets
// touches through and the overlay stops and goes; one already hidden is only warned about.
template <class T>
void HideAfter(ScreenExtension* owner, float delay, T* (ScreenEffectManager::*overlayOf)(), const char* alreadyHidden) {
    // Checked at once and not after the delay, so a second hide during the wait is not warned
    // about and queues another sequence. The getter is passed as a member pointer, which lets one
    // template serve several overlays.
    if (!Shown((ScreenEffectManager::Instance()->*overlayOf)())) {
        Engine::Debug::LogWarning(alreadyHidden);
        return;
    }
    // Captures the getter and not the overlay, so the overlay is looked up again when the delay is
    // over and a null result is skipped.
    Engine::Tweens::NewSequence().AppendInterval(delay).AppendCallback(Engine::Action<>(owner, [overlayOf] {
        ScreenEffectManager* manager = ScreenEffectManager::Instance();
        manager->SetTouchable(false);
        if (T* shown = (manager->*overlayOf)()) {
            shown->StopAnimation();
            shown->gameObject()->SetActive(false);
        }
    }));
}
}  // namespace

void ScreenExtension::HideLoadingProgress(float delay) {
    HideAfter(this, delay, &ScreenEffectManager::LoadingProgress, PROGRESS_ALREADY_HIDDEN);
}

// Acts at once instead of through a sequence, and hiding an overlay that is already down gives no
// warning.
void ScreenExtension::HideLoadingProgress() {
    ScreenEffectManager* manager = Manager();
    if (ScreenEffect::LoadingProgress* overlay = manager->LoadingProgress()) overlay->gameObject()->SetActive(false);
    manager->SetTouchable(false);
}

namespace {
// The two flip-book overlays show alike; only which overlay differs.
template <class T>
void ShowFlipBook(T* overlay, float frameRate, bool activeBackground, Engine::Action<> onSceneLoaded,
                  Engine::Action<>& sceneLoadedSlot) {
    if (!overlay) return;
    if (Shown(overlay)) {
        Engine::Debug::LogWarning(SPRITE_ALREADY_SHOWN);
        return;
    }
    // The slot is the caller's _onSceneLoaded, passed by reference. As with the progress overlay,
    // it is written only once the show is accepted.
    sceneLoadedSlot = std::move(onSceneLoaded);
    ScreenEffectManager::Instance()->SetTouchable(true);
    overlay->Reset();
    overlay->gameObject()->SetActive(true);
    overlay->StartAnimation(frameRate, activeBackground);
}
}  // namespace

void ScreenExtension::ShowLoadingSprite(float frameRate, bool activeBackground, Engine::Action<> onSceneLoaded) {
    ShowFlipBook(Manager()->LoadingSprite(), frameRate, activeBackground, std::move(onSceneLoaded), _onSceneLoaded);
}

void ScreenExtension::HideLoadingSprite(float delay) {
    HideAfter(this, delay, &ScreenEffectManager::LoadingSprite, SPRITE_ALREADY_HIDDEN);
}

void ScreenExtension::ShowLoadingSpriteNoBG(float frameRate, bool activeBackground, Engine::Action<> onSceneLoaded) {
    ShowFlipBook(Manager()->LoadingSpriteNoBG(), frameRate, activeBackground, std::move(onSceneLoaded), _onSceneLoaded);
}

void ScreenExtension::HideLoadingSpriteNoBG(float delay) {
    HideAfter(this, delay, &ScreenEffectManager::LoadingSpriteNoBG, SPRITE_ALREADY_HIDDEN);
}

void ScreenExtension::ShowLoadingSpine(Engine::Action<> onAnimationEnd, Engine::Action<> onSceneLoaded) {
    // The flag guards the character, not the active state of its object. It stays set until the
    // close animation has ended, so a show requested during closing is refused, and its callbacks
    // are dropped.
    if (_isSpinePlaying) {
        Engine::Debug::LogWarning(SPINE_ALREADY_PLAYING);
        return;
    }
    _onSceneLoaded = std::move(onSceneLoaded);
    _isSpinePlaying = true;
    ScreenEffectManager* manager = Manager();
    manager->SetTouchable(false);
    ScreenEffect::LoadingSpine* overlay = manager->LoadingSpine();
    if (!overlay) return;
    overlay->gameObject()->SetActive(true);
    overlay->PlayAnimation(LoadingSpine::OPEN_ANIMATION, std::move(onAnimationEnd));
}

// Runs in two stages: the delay, then the close animation. The overlay is fetched when the delay
// is over, and onAnimationEnd is copied into both callbacks because they run after this call has
// returned.
void ScreenExtension::HideLoadingSpine(float delay, Engine::Action<> onAnimationEnd) {
    Engine::Tweens::NewSequence().AppendInterval(delay).AppendCallback(Engine::Action<>(this, [this, onAnimationEnd] {
        ScreenEffect::LoadingSpine* overlay = Manager()->LoadingSpine();
        if (!overlay) return;
        overlay->PlayAnimation(LoadingSpine::CLOSE_ANIMATION, Engine::Action<>(this, [this, onAnimationEnd] {
                                   // Cleared before the callback runs, so that the callback can
                                   // show the character again straight away.
                                   _isSpinePlaying = false;
                                   onAnimationEnd.Invoke();
                               }));
    }));
}

// No fields are registered, since the component's state belongs to the running game and is not
// read from files.
void ScreenExtension::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<ScreenExtension>("ScreenExtension").Base<Engine::Behaviour>();
}

}  // namespace Tovix::Module::ScreenEffect
