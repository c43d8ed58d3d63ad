#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "modules/screen_effect/LoadingFlipBook.h"

namespace Engine {
class Slider;
}

namespace Tovix::Module::ScreenEffect {

// The loading overlay with a progress bar under its flip-book. The bar is filled by whoever
// shows it, or, with automatic sliding, creeps forward by itself and starts over at the end.
class LoadingProgress : public LoadingFlipBook {
public:
    Engine::Ref<Engine::Slider> slider;
    float SliderMoveAmount = 0.05f;

    // Returns the bar.
    Engine::Slider* StartAnimation(float frameRate, float sliderMoveAmount, bool autoSliding);
    void Reset();
    void StopAnimation();

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Routine CLoopRefreshSlider();

    Engine::Coroutine _cLoopRefreshSlider;
};

}  // namespace Tovix::Module::ScreenEffect
