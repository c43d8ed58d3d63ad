#pragma once

// Shared by the tests of the developer tools and samples: the stage framework's fixture with
// every tool's and sample's types, and a player's taps on what the screen shows.

#include <string>

#include "engine/math/Vector2.h"
#include "stage/common/StageTest.h"

namespace Engine {
class Component;
class GameObject;
}  // namespace Engine

namespace DevtoolsTesting {

class DevtoolsTest : public StageTesting::StageTest {
protected:
    void SetUp() override;

    // Loads a scene of the assets folder and lets it start; false (with the errors) when it does not load.
    ::testing::AssertionResult Open(const std::string& scene);
    // Screen centre (origin bottom left) of a UI part, or of a scene object for the main camera.
    static Engine::Vector2 ScreenPoint(const Engine::Component* part);
    static Engine::Vector2 ScreenPoint(const Engine::GameObject* object);
    // A tap on what the player sees there: press, a frame, release, a frame.
    void Tap(Engine::Vector2 screen);
    void Tap(const Engine::Component* part) { Tap(ScreenPoint(part)); }
    // A finger dragged from one screen point to another over a few frames.
    void Drag(Engine::Vector2 from, Engine::Vector2 to, int steps = 6);
    // The error lines logged so far, for failure messages.
    std::string Errors() const;
};

}  // namespace DevtoolsTesting
