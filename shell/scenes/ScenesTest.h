#pragma once

// Shared by the start-up scenes' and the home scene's tests: the service fixture with the helpers
// both need to reach a scene as the splash leaves it and to press on its controls.

#include <string>

#include "engine/math/Vector2.h"
#include "shell/server/ServiceTest.h"

namespace Engine {
class Component;
}

namespace Tovix::Module::CommonScene::Testing {

class ScenesTest : public Server::Testing::ServiceTest {
protected:
    // The splash's part: a start-up reply from the stand-in kept by the service client.
    void FetchInit(const Server::Testing::Standin& standin);

    // Where a UI part's centre is on the screen, in the engine's bottom-left pixels.
    static Engine::Vector2 ScreenPoint(const Engine::Component* part);
    // The same in the input script's pixels: origin at the top left.
    static Engine::Vector2 ScriptPoint(const Engine::Component* part);
    // A tap (press, a frame, release, a frame) on the part's centre.
    void Tap(const Engine::Component* part);

    // A plug-in call containing `part` was made.
    static bool PluginCalled(const std::string& part);
    // An address containing `part` was opened with the platform's handler.
    static bool Opened(const std::string& part);
};

}  // namespace Tovix::Module::CommonScene::Testing
