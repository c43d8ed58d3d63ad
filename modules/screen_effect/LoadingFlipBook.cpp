/*
 * Steps an image through a list of sprites from a coroutine. Awake counts the sprites, ResetFrames
 * shows the first, and StartFrames launches a loop that waits one tick, shows the current sprite,
 * advances the index and calls OnFrameTick. The sprites have to be in the list before Awake runs,
 * since the loop wraps at the count taken there.
 */
#include "modules/screen_effect/LoadingFlipBook.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace Tovix::Module::ScreenEffect {

double TickPeriod(float rate) {
    // In double: 1 / 10 as a float would wait one frame longer than 0.1 s.
    return rate > 0.0f ? 1.0 / static_cast<double>(rate) : std::numeric_limits<double>::infinity();
}

void LoadingFlipBook::Awake() { _maxSpriteLen = static_cast<int>(animationSprites.size()); }

void LoadingFlipBook::ResetFrames() {
    _curSpriteIndex = 0;
    ShowFrame(0);
}

void LoadingFlipBook::StartFrames() { _cLoopRefreshSprites = StartCoroutine(CLoopRefreshSprites()); }

void LoadingFlipBook::StopFrames() { StopCoroutine(_cLoopRefreshSprites); }

void LoadingFlipBook::ShowFrame(int index) {
    // A template without frames only keeps its ticks (and, for the text overlay, its text).
    if (index < 0 || index >= static_cast<int>(animationSprites.size())) return;
    if (Engine::Image* image = animationImage.Get()) image->sprite = animationSprites[static_cast<size_t>(index)];
}

Engine::Routine LoadingFlipBook::CLoopRefreshSprites() {
    while (true) {
        // FrameRate is read anew for each wait, so a change counts from the following tick, and a
        // rate of 0 makes the wait endless.
        co_await Engine::WaitForSeconds(TickPeriod(FrameRate));
        ShowFrame(_curSpriteIndex);
        // With three sprites the index runs 0, 1, 2, 0. The check avoids a remainder by zero when
        // there are none.
        if (_maxSpriteLen > 0) _curSpriteIndex = (_curSpriteIndex + 1) % _maxSpriteLen;
        OnFrameTick();
    }
}

void LoadingFlipBook::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<LoadingFlipBook>("LoadingFlipBook")
        .Base<Engine::Behaviour>()
        .Field("animationSprites", &LoadingFlipBook::animationSprites)
        .Field("animationImage", &LoadingFlipBook::animationImage)
        .Field("FrameRate", &LoadingFlipBook::FrameRate);
}

}  // namespace Tovix::Module::ScreenEffect
