/*
 * Runs the flip-book with a line of text that moves on with each OnFrameTick, cycling through
 * animationStrings. StartAnimation sets the rate, compares the background flag with the image and
 * then starts the frames. The image is only read.
 */
#include "modules/screen_effect/LoadingSpriteNoBG.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "modules/screen_effect/LoadingSprite.h"

void LoadingSpriteNoBG::Awake() {
    LoadingFlipBook::Awake();
    _backgroundImage = GetComponent<Engine::Image>();
}

void LoadingSpriteNoBG::StartAnimation(float frameRate, bool activeBackground) {
    FrameRate = frameRate;
    ActiveBackground(activeBackground);
    StartFrames();
}

void LoadingSpriteNoBG::ActiveBackground(bool active) {
    Tovix::Module::ScreenEffect::WarnIfBackgroundAlready(_backgroundImage.Get(), active);
}

void LoadingSpriteNoBG::Reset() {
    ResetFrames();
    FrameRate = 0.0f;
}

void LoadingSpriteNoBG::StopAnimation() { StopFrames(); }

void LoadingSpriteNoBG::OnFrameTick() {
    if (animationStrings.empty()) return;
    // The index moves before the text is set, so the first tick shows entry 1; with four entries,
    // 3 wraps to 0. The empty check above keeps the modulo from dividing by zero.
    _curTextIndex = (_curTextIndex + 1) % static_cast<int>(animationStrings.size());
    if (Engine::Text* text = loadingText.Get()) text->text = animationStrings[static_cast<size_t>(_curTextIndex)];
}

void LoadingSpriteNoBG::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<LoadingSpriteNoBG>("LoadingSpriteNoBG")
        .Base<Tovix::Module::ScreenEffect::LoadingFlipBook>()
        .Field("loadingText", &LoadingSpriteNoBG::loadingText)
        .Field("animationStrings", &LoadingSpriteNoBG::animationStrings);
}
