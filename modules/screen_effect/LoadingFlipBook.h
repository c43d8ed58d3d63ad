#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine {
class Image;
class Sprite;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::ScreenEffect {

// What the three picture-cycling loading overlays share: their frames, the image that shows
// them, and the routine that steps through them at FrameRate frames per second of game time.
class LoadingFlipBook : public Engine::Behaviour {
public:
    std::vector<std::shared_ptr<Engine::Sprite>> animationSprites;
    Engine::Ref<Engine::Image> animationImage;
    float FrameRate = 10.0f;

    void Awake() override;

    static void RegisterType(Engine::TypeRegistry& registry);

protected:
    // Index 0 and the first frame on show; the next tick shows that frame again.
    void ResetFrames();
    void StartFrames();
    void StopFrames();
    // Runs on every tick after the frame has advanced.
    virtual void OnFrameTick() {}

    int _maxSpriteLen = 0;
    int _curSpriteIndex = 0;
    Engine::Coroutine _cLoopRefreshSprites;

private:
    Engine::Routine CLoopRefreshSprites();
    void ShowFrame(int index);
};

// Seconds between two ticks at `rate` per second; a rate of 0 or less never ticks.
double TickPeriod(float rate);

}  // namespace Tovix::Module::ScreenEffect
