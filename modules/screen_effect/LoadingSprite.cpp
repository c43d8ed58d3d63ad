/*
 * Runs the flip-book of LoadingFlipBook and switches the Image on the same object between opaque
 * and clear white. StartAnimation sets the rate and the background before it starts the frames.
 * Reset leaves the rate at zero until the next StartAnimation.
 */
#include "modules/screen_effect/LoadingSprite.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace Tovix::Module::ScreenEffect {

// The comparison is exact: only alpha 1 or 0 counts as already set, so 0.5 gives no warning
// whichever way it is asked. A null background answers false too, so false doesn't mean there is
// an image to change.
bool WarnIfBackgroundAlready(const Engine::Image* background, bool active) {
    if (!background) return false;
    const float alpha = background->color.a;
    if (active && alpha == 1.0f) {
        Engine::Debug::LogWarning(LoadingSprite::BACKGROUND_ALREADY_ON);
        return true;
    }
    if (!active && alpha == 0.0f) {
        Engine::Debug::LogWarning(LoadingSprite::BACKGROUND_ALREADY_OFF);
        return true;
    }
    return false;
}

void LoadingSprite::Awake() {
    LoadingFlipBook::Awake();
    _backgroundImage = GetComponent<Engine::Image>();
}

void LoadingSprite::StartAnimation(float frameRate, bool activeBackground) {
    FrameRate = frameRate;
    ActiveBackground(activeBackground);
    StartFrames();
}

void LoadingSprite::ActiveBackground(bool active) {
    Engine::Image* background = _backgroundImage.Get();
    // A warning leaves the colour alone, tint included: opaque green asked on stays green.
    if (!background || WarnIfBackgroundAlready(background, active)) return;
    background->color = Engine::Color(1.0f, 1.0f, 1.0f, active ? 1.0f : 0.0f);
}

void LoadingSprite::Reset() {
    ResetFrames();
    FrameRate = 0.0f;
}

void LoadingSprite::StopAnimation() { StopFrames(); }

void LoadingSprite::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<LoadingSprite>("LoadingSprite").Base<LoadingFlipBook>();
}

}  // namespace Tovix::Module::ScreenEffect
