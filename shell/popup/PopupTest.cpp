/*
 * Sets up a headless engine with the popup types and two small scenes, and turns UI parts into
 * touches for the tests. SetUp goes from the engine modules to the type registry to the scenes,
 * and loads Ward last. Tap takes a part's centre from ScreenPoint and sends a press and a release
 * there, with a frame after each.
 */
#include "shell/popup/PopupTest.h"

#include "engine/assets/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"
#include "shell/popup/PopupTypes.h"

namespace Tovix::Module::Popup::Testing {

namespace {
// Makes the least a popup needs from a scene: a camera to be drawn by and an event system to pass
// touches on.
void BuildWard() {
    Engine::GameObject* cameraObject = Engine::GameObject::Create("Main Camera");
    cameraObject->tag = Engine::Camera::MAIN_CAMERA_TAG;
    cameraObject->transform()->SetPosition(Engine::Vector3(0, 0, -10));
    cameraObject->AddComponent<Engine::Camera>();
    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
}
}  // namespace

void PopupTest::SetUp() {
    EngineTest::SetUp();
    Engine::Headless::HeadlessInput::Install();
    Engine::InstallRender();
    Engine::InstallUI();
    Engine::InstallTweens();
    Engine::InstallContent();
    Engine::InstallAssets(HOSPITAL_ASSETS_DIR);
    // Types are registered before the first scene loads, so they are known by the time a test
    // opens a popup from its template.
    auto& registry = Engine::TypeRegistry::Instance();
    Engine::RegisterUITypes(registry);
    Engine::RegisterContentTypes(registry);
    RegisterPopupTypes(registry);
    Engine::SceneManager::RegisterScene("Ward", BuildWard);
    // Shares the builder with Ward, so a scene change in a test gives new objects of the same
    // kind.
    Engine::SceneManager::RegisterScene("Lobby", BuildWard);
    Engine::SceneManager::LoadSceneNow("Ward");
    StepFrames(1);
}

// The part must have a RectTransform, and there must be a canvas camera or a main camera.
Engine::Vector2 PopupTest::ScreenPoint(const Engine::Component* part) {
    auto* rect = dynamic_cast<Engine::RectTransform*>(part->transform());
    Engine::Canvas* canvas = Manager()->popupCanvas();
    // The rect is relative to the pivot, so its centre is the middle of the part wherever the
    // pivot lies.
    const Engine::Vector3 world =
        rect->TransformPoint(Engine::Vector3(rect->rect().center().x, rect->rect().center().y, 0));
    Engine::Camera* camera = canvas && canvas->worldCamera ? canvas->worldCamera.Get() : Engine::Camera::main();
    const Engine::Vector3 screen = camera->WorldToScreenPoint(world);
    return Engine::Vector2(screen.x, screen.y);
}

void PopupTest::Tap(const Engine::Component* part) {
    const Engine::Vector2 p = ScreenPoint(part);
    // The input counts y from the top while ScreenPoint counts from the bottom: on a screen 1000
    // high, 300 becomes 700.
    const Engine::Vector2 script(p.x, static_cast<float>(Engine::Screen::height()) - p.y);
    Engine::Headless::HeadlessInput::Press(script);
    // The frame between press and release lets the UI handle them as two separate events.
    StepFrames(1);
    Engine::Headless::HeadlessInput::Release(script);
    StepFrames(1);
}

Engine::GameObject* PopupTest::TouchTargetAt(Engine::Vector2 screen) {
    return Engine::GraphicRaycaster::RaycastTopmost(screen).gameObject.Get();
}

}  // namespace Tovix::Module::Popup::Testing
