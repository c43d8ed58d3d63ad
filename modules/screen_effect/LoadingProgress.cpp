/*
 * Runs the flip-book and, if asked, a second coroutine that moves a slider, both paced by
 * FrameRate. Call Reset before StartAnimation, not after: it sets FrameRate and SliderMoveAmount
 * to 0, and StartAnimation supplies the new values.
 */
#include "modules/screen_effect/LoadingProgress.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"

namespace Tovix::Module::ScreenEffect {

Engine::Slider* LoadingProgress::StartAnimation(float frameRate, float sliderMoveAmount, bool autoSliding) {
    FrameRate = frameRate;
    SliderMoveAmount = sliderMoveAmount;
    StartFrames();
    if (autoSliding) _cLoopRefreshSlider = StartCoroutine(CLoopRefreshSlider());
    return slider.Get();
}

void LoadingProgress::Reset() {
    ResetFrames();
    if (Engine::Slider* bar = slider.Get()) bar->SetValue(0.0f);
    FrameRate = 0.0f;
    SliderMoveAmount = 0.0f;
}

void LoadingProgress::StopAnimation() {
    StopFrames();
    StopCoroutine(_cLoopRefreshSlider);
}

Engine::Routine LoadingProgress::CLoopRefreshSlider() {
    while (true) {
        co_await Engine::WaitForSeconds(TickPeriod(FrameRate));
        Engine::Slider* bar = slider.Get();
        // Without a bar the loop goes on, so one assigned later is picked up at the next tick.
        if (!bar) continue;
        bar->SetValue(bar->value() + SliderMoveAmount);
        // With steps of 0.05 the twentieth tick fills the bar and empties it at once, so a full
        // bar is not left showing.
        if (bar->value() >= 1.0f) bar->SetValue(0.0f);
    }
}

void LoadingProgress::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<LoadingProgress>("LoadingProgress")
        .Base<LoadingFlipBook>()
        .Field("slider", &LoadingProgress::slider)
        .Field("SliderMoveAmount", &LoadingProgress::SliderMoveAmount);
}

}  // namespace Tovix::Module::ScreenEffect
