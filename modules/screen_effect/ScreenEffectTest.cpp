/*
 * Sets up a headless engine with two registered scenes and answers the questions the module's
 * tests ask about it: what a touch would hit, which colour the fade has, which frame an image
 * shows and what was logged as an error. Touch questions go through the real raycaster, so they
 * depend on canvas order and raycast targets and not on the manager's own idea of its state.
 * Helpers that go through Manager() create the manager if it is not there yet.
 */
#include "modules/screen_effect/ScreenEffectTest.h"

#include <cctype>

#include "engine/assets/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonDataLibrary.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIObjects.h"
#include "modules/screen_effect/Fade.h"
#include "modules/screen_effect/ScreenEffectTypes.h"

namespace Tovix::Module::ScreenEffect::Testing {

namespace {

// Builds fresh objects at each load, so moving from "Ward" to "Lobby" replaces the main camera
// even though both scenes look the same. Tests rely on this to see whether the overlay canvas
// follows.
void BuildWardLikeScene() {
    Engine::GameObject* cameraObject = Engine::GameObject::Create("Main Camera");
    cameraObject->tag = Engine::Camera::MAIN_CAMERA_TAG;
    cameraObject->transform()->SetPosition(Engine::Vector3(0, 0, -10));
    Engine::Camera* camera = cameraObject->AddComponent<Engine::Camera>();
    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();

    Engine::GameObject* ui = Engine::GameObject::Create("SceneUI");
    auto* canvas = ui->AddComponent<Engine::Canvas>();
    canvas->renderMode = Engine::ERenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    // Sizes the canvas's root right away, before the button below is stretched to fill it.
    canvas->UpdateRootRect();
    Engine::GameObject* button = Engine::CreateUIObject("SceneButton", ui->transform());
    Engine::EnsureRectTransform(button)->ResetToFillParent();
    button->AddComponent<Engine::Image>();
}

}  // namespace

// The engine's modules and the component types have to be in place before the scene loads. The
// closing frame lets the new scene start up before a test body runs.
void ScreenEffectTest::SetUp() {
    EngineTest::SetUp();
    Engine::Headless::HeadlessInput::Install();
    Engine::InstallRender();
    Engine::InstallUI();
    Engine::InstallTweens();
    Engine::InstallSkeletons();
    Engine::InstallAssets(HOSPITAL_ASSETS_DIR);
    // The overlays' frames are looks of the assets folder.
    Engine::InstallContent();
    Engine::SkeletonDataLibrary::SetRoot(HOSPITAL_ASSETS_DIR);
    auto& registry = Engine::TypeRegistry::Instance();
    Engine::RegisterContentTypes(registry);
    RegisterScreenEffectTypes(registry);

    Engine::SceneManager::RegisterScene("Ward", BuildWardLikeScene);
    Engine::SceneManager::RegisterScene("Lobby", BuildWardLikeScene);
    Engine::SceneManager::LoadSceneNow("Ward");
    StepFrames(1);
}

Engine::GameObject* ScreenEffectTest::TouchTargetAt(Engine::Vector2 screen) {
    return Engine::GraphicRaycaster::RaycastTopmost(screen).gameObject.Get();
}

Engine::Vector2 ScreenEffectTest::ScreenCentre() {
    return Engine::Vector2(Engine::Screen::width() * 0.5f, Engine::Screen::height() * 0.5f);
}

// False when nothing at all is hit, and also when some other element lies over the blocker.
bool ScreenEffectTest::TouchesBlocked() {
    Engine::Image* block = Manager()->blockImage();
    return block != nullptr && TouchTargetAt(ScreenCentre()) == block->gameObject();
}

// Not the plain opposite of TouchesBlocked(): both are false when a third element is on top.
bool ScreenEffectTest::SceneButtonTouchable() {
    Engine::GameObject* target = TouchTargetAt(ScreenCentre());
    return target != nullptr && target->name() == "SceneButton";
}

std::vector<std::shared_ptr<Engine::Sprite>> Frames(int count) {
    std::vector<std::shared_ptr<Engine::Sprite>> frames;
    for (int i = 0; i < count; ++i) {
        Engine::SpritePlaceholder look;
        look.label = "frame" + std::to_string(i);
        frames.push_back(Engine::Sprite::CreatePlaceholder(look));
    }
    return frames;
}

// Compares sprite pointers, so a different sprite with the same look does not match. If a sprite
// occurs twice in `frames`, the lower index is returned.
int FrameShown(const std::vector<std::shared_ptr<Engine::Sprite>>& frames, const Engine::Image* image) {
    for (size_t i = 0; i < frames.size(); ++i)
        if (image->sprite == frames[i]) return static_cast<int>(i);
    return -1;
}

// "left edge" becomes "left_edge". Names that differ only in punctuation end up equal, which
// Google Test rejects within one suite. The cast is needed because std::isalnum is undefined for
// negative char values.
std::string TestName(std::string text) {
    for (char& ch : text)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return text;
}

std::string ScreenEffectTest::Errors() const {
    std::string out;
    for (const Engine::Testing::LogLine& l : logs())
        if (l.type == Engine::ELogType::Error) out += l.text + "\n";
    return out;
}

// Reading Fade() makes the overlay on first use, so asking for its alpha adds a child to the
// canvas.
float ScreenEffectTest::FadeAlpha() { return Manager()->Fade()->image()->color.a; }

Engine::Color ScreenEffectTest::FadeColor() { return Manager()->Fade()->image()->color; }

}  // namespace Tovix::Module::ScreenEffect::Testing
