#pragma once

// Shared by the side panel's, carousel's and apps page's tests: the service fixture with input, UI
// and the game's assets, one 1280 x 720 overlay canvas with an event system, and the two prefabs
// built on it.

#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "shell/server/ServiceTest.h"

namespace Engine {
class Canvas;
class Component;
class GameObject;
}  // namespace Engine

namespace MoreApp {

class MoreAppPage;
class SideAds;

namespace Testing {

class MoreAppTest : public Tovix::Module::Server::Testing::ServiceTest {
protected:
    void SetUp() override;

    // The page prefab under the canvas (inactive, as the home scene holds it).
    MoreAppPage* MakePage();
    // The panel prefab under the canvas, pointed at `page` as the home scene's override does.
    SideAds* MakeSideAds(MoreAppPage* page);

    // Where a rectangle's centre is on the screen, in the input script's pixels (top left origin).
    static Engine::Vector2 ScriptPoint(const Engine::Component* part);
    void Tap(const Engine::Component* part);
    // Presses on `part`, moves by `delta` screen pixels in `steps` frames and releases unless told not to.
    void Drag(const Engine::Component* part, Engine::Vector2 delta, int steps = 10, bool release = true);
    // As Drag, from a point in the script's pixels.
    void DragFrom(Engine::Vector2 start, Engine::Vector2 delta, int steps = 10, bool release = true);

    // The value of a field of the last request on `path`, "" when there is none.
    static std::string LastField(const Tovix::Module::Server::Testing::Standin& standin, const std::string& path,
                                 const std::string& field);
    // The log requests on `path` as "home,list,banner,popup,package", in order.
    static std::vector<std::string> Logs(const Tovix::Module::Server::Testing::Standin& standin,
                                         const std::string& path);
    // As Logs, sorted: requests sent in one frame reach the stand-in in any order.
    static std::vector<std::string> SortedLogs(const Tovix::Module::Server::Testing::Standin& standin,
                                               const std::string& path);
    // Plug-in calls containing `part`.
    static int PluginCalls(const std::string& part);

    Engine::Canvas* canvas = nullptr;
};

}  // namespace Testing
}  // namespace MoreApp
