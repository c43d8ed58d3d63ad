#pragma once

#include "engine/core/Ref.h"
#include "modules/screen_effect/LoadingFlipBook.h"

namespace Tovix::Module::ScreenEffect {

// The full-screen loading flip-book, over a white background that can be switched off.
class LoadingSprite : public LoadingFlipBook {
public:
    static constexpr const char* BACKGROUND_ALREADY_ON = "이미 Background가 활성화 되어 있습니다.";
    static constexpr const char* BACKGROUND_ALREADY_OFF = "이미 Background가 비활성화 되어 있습니다.";

    void Awake() override;

    void StartAnimation(float frameRate, bool activeBackground);
    // Plain white, opaque or clear; any tint the background had is gone.
    void ActiveBackground(bool active);
    void Reset();
    void StopAnimation();

    Engine::Image* backgroundImage() const { return _backgroundImage.Get(); }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Ref<Engine::Image> _backgroundImage;
};

// Warns and answers true when the background already is the way it is asked to be.
bool WarnIfBackgroundAlready(const Engine::Image* background, bool active);

}  // namespace Tovix::Module::ScreenEffect
