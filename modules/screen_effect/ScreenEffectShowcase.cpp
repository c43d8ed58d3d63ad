/*
 * Plays the module's effects one after another in a single coroutine, started with the component,
 * so that they can be watched in a sample scene. Effects that report their end are awaited through
 * the shared flag _stepDone, which Done() clears and its callback sets; the others are held for a
 * fixed time. Since there is one flag, two awaited effects must not overlap.
 */
#include "modules/screen_effect/ScreenEffectShowcase.h"

#include "engine/core/Screen.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Text.h"
#include "modules/screen_effect/Focus.h"
#include "modules/screen_effect/ScreenEffectManager.h"
#include "modules/screen_effect/ScreenExtension.h"

namespace Tovix::Module::ScreenEffect {

void ScreenEffectShowcase::Start() { StartCoroutine(CShowcase()); }

void ScreenEffectShowcase::Step(const std::string& name) {
    _currentStep = name;
    if (Engine::Text* text = label.Get()) text->text = name;
}

// Clears the flag while the arguments of the effect call are still being built, so an effect that
// calls back before returning is not missed by the wait that follows.
Engine::Action<> ScreenEffectShowcase::Done() {
    _stepDone = false;
    return Engine::Action<>(this, [this] { _stepDone = true; });
}

Engine::Routine ScreenEffectShowcase::CShowcase() {
    // The condition is tested at the end, so one full round is played even when `loop` is false.
    // The manager and the screen centre are fetched anew each round, so a resized screen is picked
    // up at the next one.
    do {
        ScreenEffectManager* manager = ScreenEffectManager::Instance();
        ScreenExtension* effects = manager->Extension.Get();
        const Engine::Vector2 centre(Engine::Screen::width() * 0.5f, Engine::Screen::height() * 0.5f);

        Step("FadeInWithBlack");
        effects->FadeInWithBlack(Done());
        co_await Engine::WaitUntil([this] { return _stepDone; });
        Step("FadeOut");
        effects->FadeOut(Done());
        co_await Engine::WaitUntil([this] { return _stepDone; });
        co_await Engine::WaitForSeconds(pauseSeconds);

        Step("FadeInWithWhite");
        effects->FadeInWithWhite(Done());
        co_await Engine::WaitUntil([this] { return _stepDone; });
        Step("FadeOutWithWhite");
        effects->FadeOutWithWhite(Done());
        co_await Engine::WaitUntil([this] { return _stepDone; });
        co_await Engine::WaitForSeconds(pauseSeconds);

        Step("FocusIn");
        effects->FocusIn(centre, 1.0f, Engine::EEase::InOutQuad, nullptr, Done());
        co_await Engine::WaitUntil([this] { return _stepDone; });
        Step("FocusOut");
        effects->FocusOut(centre, 1.0f, Engine::EEase::Linear, nullptr, Done());
        co_await Engine::WaitUntil([this] { return _stepDone; });
        // Both moves leave touches blocked and the spotlight up, on purpose: the caller decides.
        manager->SetTouchable(false);
        if (ScreenEffect::Focus* focus = manager->Focus()) focus->SetAlpah(0.0f);
        co_await Engine::WaitForSeconds(pauseSeconds);

        Step("LoadingProgress");
        effects->ShowLoadingProgress(true, 10.0f, 0.05f);
        co_await Engine::WaitForSeconds(holdSeconds);
        // The argument picks the overload that also stops the animation. The overlay must be down
        // before the next round, because showing one that is still up only logs a warning.
        effects->HideLoadingProgress(0.0f);
        co_await Engine::WaitForSeconds(pauseSeconds);

        Step("LoadingSprite");
        effects->ShowLoadingSprite(10.0f, true);
        co_await Engine::WaitForSeconds(holdSeconds);
        effects->HideLoadingSprite(0.0f);
        co_await Engine::WaitForSeconds(pauseSeconds);

        Step("LoadingSpriteNoBG");
        effects->ShowLoadingSpriteNoBG(10.0f, false);
        co_await Engine::WaitForSeconds(holdSeconds);
        effects->HideLoadingSpriteNoBG(0.0f);
        co_await Engine::WaitForSeconds(pauseSeconds);

        Step("LoadingSpine");
        // ShowLoadingSpine returns without calling back while the character still counts as
        // playing, and this wait would then never end. The wait after the hide prevents that: the
        // end of the close animation clears that state before the next round.
        effects->ShowLoadingSpine(Done());
        co_await Engine::WaitUntil([this] { return _stepDone; });
        co_await Engine::WaitForSeconds(holdSeconds);
        effects->HideLoadingSpine(0.0f, Done());
        co_await Engine::WaitUntil([this] { return _stepDone; });
        co_await Engine::WaitForSeconds(pauseSeconds);
    } while (loop);
    // Reached only when `loop` is off; the empty name tells readers of currentStep() that nothing
    // is on show.
    Step("");
}

void ScreenEffectShowcase::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<ScreenEffectShowcase>("ScreenEffectShowcase")
        .Base<Engine::Behaviour>()
        .Field("label", &ScreenEffectShowcase::label)
        .Field("holdSeconds", &ScreenEffectShowcase::holdSeconds)
        .Field("pauseSeconds", &ScreenEffectShowcase::pauseSeconds)
        .Field("loop", &ScreenEffectShowcase::loop);
}

}  // namespace Tovix::Module::ScreenEffect
