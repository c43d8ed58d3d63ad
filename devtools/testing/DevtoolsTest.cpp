/*
 * Prepares a scene for a test and turns its parts into taps and drags. A part goes through
 * ScreenPoint to a pixel with its origin at the bottom left, and Tap or Drag flips that to script
 * coordinates, feeds it to the headless input and steps frames so that the scene reacts. Scenes
 * are opened after SetUp has registered their types, and scene object positions need a main
 * camera.
 */
#include "devtools/testing/DevtoolsTest.h"

#include "devtools/DevtoolsTypes.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/Physics2DModule.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "modules/hands_guide/HandsGuideTypes.h"

namespace DevtoolsTesting {

namespace {
// Script points have their origin at the top left.
Engine::Vector2 ScriptPoint(Engine::Vector2 screen) {
    // On a screen 720 high, y 100 becomes 620. The height is read at each call, so a changed
    // screen size is followed.
    return {screen.x, static_cast<float>(Engine::Screen::height()) - screen.y};
}
}  // namespace

void DevtoolsTest::SetUp() {
    StageTest::SetUp();
    Engine::InstallPhysics2D();
    Tovix::Module::HandsGuide::Scripts::RegisterHandsGuideTypes(Engine::TypeRegistry::Instance());
    RegisterDevtoolsTypes(Engine::TypeRegistry::Instance());
    // The main camera is looked up at each conversion, not captured here, so the mapping follows
    // whichever scene is opened later.
    Engine::Headless::HeadlessInput::SetWorldToScreen([](const Engine::Vector3& w) {
        const Engine::Vector3 s = Engine::Camera::main()->WorldToScreenPoint(w);
        return Engine::Vector2(s.x, s.y);
    });
}

::testing::AssertionResult DevtoolsTest::Open(const std::string& scene) {
    // Cleared first so that the error count below covers this scene alone.
    ClearLogs();
    if (!Engine::SceneManager::LoadSceneNow(scene)) return ::testing::AssertionFailure() << Errors();
    StepFrames(2);
    // A scene that loads but logs an error in its first two frames counts as not opened.
    if (CountLogged(Engine::ELogType::Error) > 0) return ::testing::AssertionFailure() << Errors();
    return ::testing::AssertionSuccess();
}

Engine::Vector2 DevtoolsTest::ScreenPoint(const Engine::Component* part) {
    auto* rect = dynamic_cast<Engine::RectTransform*>(part->transform());
    // Without a RectTransform there is no rect to take a centre from, so the object's position is
    // used.
    if (!rect) return ScreenPoint(part->gameObject());
    const Engine::Vector3 world =
        rect->TransformPoint(Engine::Vector3(rect->rect().center().x, rect->rect().center().y, 0));
    const Engine::Canvas* canvas = part->gameObject()->GetComponentInParent<Engine::Canvas>(true);
    Engine::Camera* camera = canvas ? canvas->rootCanvas()->worldCamera.Get() : nullptr;
    // A camera can only have come from a canvas, so testing it first also guards the canvas
    // pointer. With no camera, or in overlay mode, world coordinates are already taken as screen
    // pixels.
    if (!camera || canvas->rootCanvas()->renderMode == Engine::ERenderMode::ScreenSpaceOverlay)
        return Engine::Vector2(world.x, world.y);
    const Engine::Vector3 screen = camera->WorldToScreenPoint(world);
    return Engine::Vector2(screen.x, screen.y);
}

Engine::Vector2 DevtoolsTest::ScreenPoint(const Engine::GameObject* object) {
    const Engine::Vector3 screen = Engine::Camera::main()->WorldToScreenPoint(object->transform()->position());
    return Engine::Vector2(screen.x, screen.y);
}

void DevtoolsTest::Tap(Engine::Vector2 screen) {
    Engine::Headless::HeadlessInput::Press(ScriptPoint(screen));
    // The frame in between lets the press be handled before the release arrives.
    StepFrames(1);
    Engine::Headless::HeadlessInput::Release(ScriptPoint(screen));
    StepFrames(1);
}

void DevtoolsTest::Drag(Engine::Vector2 from, Engine::Vector2 to, int steps) {
    Engine::Headless::HeadlessInput::Press(ScriptPoint(from));
    // The last step lands exactly on the end point: from x 0 to 60 in 6 steps, the moves go to 10,
    // 20 and so on up to 60.
    for (int i = 1; i <= steps; ++i)
        Engine::Headless::HeadlessInput::Move(ScriptPoint(from + (to - from) * (static_cast<float>(i) / steps)));
    Engine::Headless::HeadlessInput::Release(ScriptPoint(to));
    // The count is read after the release is queued, so it covers the whole gesture.
    StepFrames(Engine::Headless::HeadlessInput::queuedFrames() + 1);
}

std::string DevtoolsTest::Errors() const {
    std::string all;
    for (const auto& line : logs())
        if (line.type == Engine::ELogType::Error) all += line.text + "\n";
    return all;
}

}  // namespace DevtoolsTesting
