/*
 * Gives scene tests a way to prepare the server state, press on UI parts and look up what the
 * platform was asked to do. FetchInit fills the service client's stored reply; Tap goes through
 * ScriptPoint and ScreenPoint to turn a part into input pixels. PluginCalled and Opened search the
 * recorded calls and addresses.
 */
#include "shell/scenes/ScenesTest.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/core/Screen.h"
#include "engine/platform/device/Device.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "modules/native/desktop/DesktopPlugin.h"
#include "shell/server/InitResponse.h"
#include "shell/server/ServerManager.h"

namespace Tovix::Module::CommonScene::Testing {

using Server::ServerManager;

// A failed ASSERT leaves only this function, so a test that must not go on has to check for fatal
// failures itself.
void ScenesTest::FetchInit(const Server::Testing::Standin& standin) {
    ASSERT_TRUE(standin.Started()) << standin.StartOutput();
    UseService(standin.Base());
    bool came = false;
    ServerManager::Instance()->InitRequest(
        Engine::Action<const Server::InitResponse*>::Unowned([&came](const Server::InitResponse*) { came = true; }));
    ASSERT_TRUE(StepUntil([&] { return came; }));
    ASSERT_TRUE(ServerManager::Instance()->initResponse().has_value());
}

Engine::Vector2 ScenesTest::ScreenPoint(const Engine::Component* part) {
    auto* rect = dynamic_cast<Engine::RectTransform*>(part->transform());
    // The centre is taken in the part's own space and carried through the world to the main
    // camera, so it holds for moved or scaled parts. The part needs a RectTransform.
    const Engine::Vector3 world =
        rect->TransformPoint(Engine::Vector3(rect->rect().center().x, rect->rect().center().y, 0));
    const Engine::Vector3 screen = Engine::Camera::main()->WorldToScreenPoint(world);
    return Engine::Vector2(screen.x, screen.y);
}

Engine::Vector2 ScenesTest::ScriptPoint(const Engine::Component* part) {
    const Engine::Vector2 p = ScreenPoint(part);
    // Flips the vertical axis: on a screen 720 high, y = 100 from the bottom becomes 620 from the
    // top.
    return Engine::Vector2(p.x, static_cast<float>(Engine::Screen::height()) - p.y);
}

void ScenesTest::Tap(const Engine::Component* part) {
    const Engine::Vector2 p = ScriptPoint(part);
    Engine::Headless::HeadlessInput::Press(p);
    // The frame between press and release lets the UI see the two as separate events.
    StepFrames(1);
    Engine::Headless::HeadlessInput::Release(p);
    StepFrames(1);
}

bool ScenesTest::PluginCalled(const std::string& part) {
    const auto& calls = Native::Desktop::DesktopPlugin::calls();
    // Matches any part of any recorded call, so an earlier call still on record also counts.
    return std::any_of(calls.begin(), calls.end(),
                       [&](const std::string& c) { return c.find(part) != std::string::npos; });
}

bool ScenesTest::Opened(const std::string& part) {
    const auto& urls = Engine::Device::openedUrls();
    return std::any_of(urls.begin(), urls.end(),
                       [&](const std::string& u) { return u.find(part) != std::string::npos; });
}

}  // namespace Tovix::Module::CommonScene::Testing
