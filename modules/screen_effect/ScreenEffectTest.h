#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/testing/EngineTest.h"
#include "modules/screen_effect/ScreenEffectManager.h"
#include "modules/screen_effect/ScreenExtension.h"

namespace Engine {
class Image;
class Sprite;
}  // namespace Engine

namespace Tovix::Module::ScreenEffect::Testing {

// A headless engine with the UI, tweens, skeletons and the game's assets, in the scene "Ward":
// a main camera, an event system and a full-screen UI button ("SceneButton") on a camera canvas
// under the overlays. "Lobby" is a second scene of the same make.
class ScreenEffectTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override;

    static ScreenEffectManager* Manager() { return ScreenEffectManager::Instance(); }
    static ScreenExtension* Effects() { return Manager()->Extension.Get(); }

    // What a touch at this screen point (pixels from the bottom left) would reach: the topmost
    // touch target, or null.
    static Engine::GameObject* TouchTargetAt(Engine::Vector2 screen);
    static Engine::Vector2 ScreenCentre();
    // The blocker takes a touch in the middle of the screen, so the scene's button does not.
    static bool TouchesBlocked();
    static bool SceneButtonTouchable();

    // Every error logged so far, one a line (for failure messages).
    std::string Errors() const;

    static float FadeAlpha();
    static Engine::Color FadeColor();

    // A callback that counts its calls into `calls`.
    static Engine::Action<> Counter(int& calls) {
        return Engine::Action<>::Unowned([&calls] { ++calls; });
    }
};

// `count` placeholder pictures to flip through, "frame0", "frame1", ...
std::vector<std::shared_ptr<Engine::Sprite>> Frames(int count);
// Which of `frames` the image shows, or -1.
int FrameShown(const std::vector<std::shared_ptr<Engine::Sprite>>& frames, const Engine::Image* image);

// A case name as a test name (letters, digits and underscores).
std::string TestName(std::string text);

}  // namespace Tovix::Module::ScreenEffect::Testing
