#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Slider;
class Texture2D;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::ScreenEffect {

class Focus;
class ScreenEffectManager;

// The ready-made screen effects, reached as ScreenEffectManager::Instance()->Extension: fades,
// the spotlight and the loading overlays. It also keeps one action to run right after the next
// scene has loaded, which is how an effect started before a scene change is finished after it.
class ScreenExtension : public Engine::Behaviour {
public:
    static constexpr float BLACK_FADE_IN_DURATION = 3.0f;
    static constexpr float FADE_DURATION = 1.0f;

    void Awake() override;
    void OnDestroy() override;

    // Each fade blocks touches while it runs and calls `endCallback` when it is done.
    // `onSceneLoaded` replaces the stored after-load action (none clears it).
    void FadeInWithBlack(Engine::Action<> endCallback = {}, Engine::Action<> onSceneLoaded = {});
    void FadeInWithWhite(Engine::Action<> endCallback = {}, Engine::Action<> onSceneLoaded = {});
    // Clears whatever colour the overlay has.
    void FadeOut(Engine::Action<> endCallback = {}, Engine::Action<> onSceneLoaded = {});
    void FadeOutWithWhite(Engine::Action<> endCallback = {}, Engine::Action<> onSceneLoaded = {});
    void FadeOutWithBlack(Engine::Action<> endCallback = {}, Engine::Action<> onSceneLoaded = {});

    // Closes the spotlight onto `position` (screen pixels). Touches stay blocked afterwards.
    void FocusIn(Engine::Vector2 position, float duration, Engine::EEase ease,
                 std::shared_ptr<Engine::Texture2D> maskTexture = nullptr, Engine::Action<> endCallback = {});
    void FocusIn(Engine::Vector2 position, float duration, const Engine::AnimationCurve& ease,
                 std::shared_ptr<Engine::Texture2D> maskTexture = nullptr, Engine::Action<> endCallback = {});
    // Opens the spotlight from `position`, always with the ease the spotlight has selected: the
    // ease given here is not used. Touches stay blocked afterwards.
    void FocusOut(Engine::Vector2 position, float duration, Engine::EEase ease,
                  std::shared_ptr<Engine::Texture2D> texture = nullptr, Engine::Action<> endCallback = {});
    void FocusOut(Engine::Vector2 position, float duration, const Engine::AnimationCurve& ease,
                  std::shared_ptr<Engine::Texture2D> texture = nullptr, Engine::Action<> endCallback = {});

    // Null when the overlay is already up.
    Engine::Slider* ShowLoadingProgress(bool autoSliding, float frameRate, float sliderMoveAmount,
                                        Engine::Action<> onSceneLoaded = {});
    void HideLoadingProgress(float delay);
    void HideLoadingProgress();
    void ShowLoadingSprite(float frameRate, bool activeBackground, Engine::Action<> onSceneLoaded = {});
    void HideLoadingSprite(float delay = 0.0f);
    void ShowLoadingSpriteNoBG(float frameRate, bool activeBackground, Engine::Action<> onSceneLoaded = {});
    void HideLoadingSpriteNoBG(float delay = 0.0f);
    // Unlike the other overlays the character leaves touches free.
    void ShowLoadingSpine(Engine::Action<> onAnimationEnd = {}, Engine::Action<> onSceneLoaded = {});
    void HideLoadingSpine(float delay = 0.0f, Engine::Action<> onAnimationEnd = {});

    bool isSpinePlaying() const { return _isSpinePlaying; }
    bool hasSceneLoadedAction() const { return !_onSceneLoaded.IsEmpty(); }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    struct RunningFade {
        int serial;
        Engine::Tween tween;
    };

    static ScreenEffectManager* Manager();
    void StartFade(const char* logLine, const Engine::Color* color, bool fadeOut, float target, float duration,
                   Engine::Action<> endCallback, Engine::Action<> onSceneLoaded);
    void OnFadeEnded(int serial);
    // Shows the spotlight at `position` sized `from` and tweens it to `to`; the opening keeps the
    // ease already selected (no `selectEase`).
    void FocusMove(const char* logLine, Engine::Vector2 position, float from, float to, float duration,
                   const std::shared_ptr<Engine::Texture2D>& texture,
                   const std::function<void(ScreenEffect::Focus&)>& selectEase, Engine::Action<> done);
    void OnSceneLoaded();

    Engine::Action<> _onSceneLoaded;
    bool _isSpinePlaying = false;
    int _sceneLoadedListener = -1;
    // Fades that have not ended yet: the blocker stays up until the last of them ends.
    std::vector<RunningFade> _runningFades;
    int _fadeSerial = 0;
};

}  // namespace Tovix::Module::ScreenEffect
