/*
 * Checks that the screen-effect manager builds itself and its overlays on demand, that its blocker
 * image decides whether touches reach the scene, and that all of this survives a scene change. The
 * base fixture loads the "Ward" scene without touching the manager, so the first Manager() call in
 * a test body is what creates it. Overlays are made in the same way by the first read of their
 * getter. The OVERLAYS table drives the tests that must hold for all six of them.
 */
#include "modules/screen_effect/ScreenEffectManager.h"

#include <functional>
#include <ostream>
#include <string>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/ValueCodecs.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "modules/screen_effect/Fade.h"
#include "modules/screen_effect/Focus.h"
#include "modules/screen_effect/LoadingProgress.h"
#include "modules/screen_effect/LoadingSpine.h"
#include "modules/screen_effect/LoadingSprite.h"
#include "modules/screen_effect/LoadingSpriteNoBG.h"
#include "modules/screen_effect/ScreenEffectTest.h"

namespace Tovix::Module::ScreenEffect::Testing {
namespace {

using Engine::GameObject;
using Engine::Vector2;

class ScreenEffectManagerTest : public ScreenEffectTest {};

// Extension and Canvas have to hang from the persistent object: a child left in the loaded scene
// would be destroyed with it at the next scene change.
TEST_F(ScreenEffectManagerTest, FirstAccessBuildsTheInterfaceAndTheCanvasOnAPersistentObject) {
    ScreenEffectManager* manager = Manager();
    GameObject* go = manager->gameObject();
    EXPECT_EQ(go->name(), "ScreenEffectManager");
    EXPECT_EQ(go->scene(), Engine::SceneManager::GetPersistentScene());

    ASSERT_TRUE(manager->Extension);
    EXPECT_EQ(manager->Extension->gameObject()->name(), "Extension");
    EXPECT_EQ(manager->Extension->transform()->parent(), go->transform());

    Engine::Canvas* canvas = manager->canvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->gameObject()->name(), "Canvas");
    EXPECT_EQ(canvas->transform()->parent(), go->transform());
    EXPECT_EQ(canvas->worldCamera.Get(), Engine::Camera::main());
    ASSERT_NE(manager->blockImage(), nullptr);
    // With no overlay read yet the blocker sits at index 0. Overlays made later are inserted at 0
    // and push it up, so this index holds only for a fresh manager.
    EXPECT_EQ(manager->blockImage()->transform(), canvas->transform()->GetChild(0));
    EXPECT_TRUE(SceneButtonTouchable()) << "touches pass until someone raises the blocker";
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 0) << Errors();
}

struct PointCase {
    const char* name;
    Vector2 fraction;  // of the screen, from the bottom left
    friend void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }
};

// The cases reach close to the edges because a blocker that fell short of the full canvas would
// still pass at the centre. On a screen 1000 pixels wide, the left edge case touches at x = 5.
TEST_F(ScreenEffectManagerTest, TheBlockerTakesEveryTouchFromTheFrameItIsRaised) {
    const PointCase cases[] = {
        {"centre", {0.5f, 0.5f}},
        {"near the bottom left corner", {0.01f, 0.01f}},
        {"near the top right corner", {0.99f, 0.99f}},
        {"left edge", {0.005f, 0.6f}},
    };
    Manager();
    // The new canvas gets one frame to settle. From here on no frame passes between a SetTouchable
    // call and the check after it, which is what proves that the change acts at once.
    StepFrames(1);
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2 at(c.fraction.x * Engine::Screen::width(), c.fraction.y * Engine::Screen::height());
        // True raises the blocker and false lowers it, so "touchable" describes the blocker image
        // and not the scene underneath.
        Manager()->SetTouchable(true);
        EXPECT_EQ(TouchTargetAt(at), Manager()->blockImage()->gameObject());
        Manager()->SetTouchable(false);
        GameObject* below = TouchTargetAt(at);
        ASSERT_NE(below, nullptr);
        EXPECT_EQ(below->name(), "SceneButton");
    }
}

TEST_F(ScreenEffectManagerTest, TheEventSystemSeesThePointerOverTheBlockerAtOnce) {
    Manager();
    Engine::Headless::HeadlessInput::SetMousePresent(true);
    Engine::Headless::HeadlessInput::MouseMove(Vector2(640, 360));
    StepFrames(1);
    // The button fills the whole screen and would count as UI under the pointer wherever the mouse
    // is. With its raycast target off, the blocker alone decides the answers below.
    Engine::Image* button = Engine::GameObject::Find("SceneUI/SceneButton")->GetComponent<Engine::Image>();
    button->raycastTarget = false;  // nothing else of the UI under the pointer
    EXPECT_FALSE(Engine::EventSystem::IsPointerOverUI());
    Manager()->SetTouchable(true);
    EXPECT_TRUE(Engine::EventSystem::IsPointerOverUI()) << "no frame needed in between";
    Manager()->SetTouchable(false);
    EXPECT_FALSE(Engine::EventSystem::IsPointerOverUI());
}

// One overlay and the state it must have when newly made. `read` is a function and not a pointer,
// so the overlay comes into being inside the test, where the children can be counted before and
// after.
struct OverlayCase {
    const char* name;
    std::function<Engine::Component*(ScreenEffectManager*)> read;
    bool startsActive;
    float scale;
    friend void PrintTo(const OverlayCase& c, std::ostream* os) { *os << c.name; }
};

// Fade and Focus start active, while the loading overlays start inactive because showing and
// hiding them goes by the active flag. The manager is passed in as an argument, so building this
// table at program start touches no engine state.
const OverlayCase OVERLAYS[] = {
    {"Fade", [](ScreenEffectManager* m) -> Engine::Component* { return m->Fade(); }, true, 1.0f},
    {"Focus", [](ScreenEffectManager* m) -> Engine::Component* { return m->Focus(); }, true, 1.0f},
    {"LoadingProgress", [](ScreenEffectManager* m) -> Engine::Component* { return m->LoadingProgress(); }, false, 1.0f},
    {"LoadingSprite", [](ScreenEffectManager* m) -> Engine::Component* { return m->LoadingSprite(); }, false, 1.0f},
    {"LoadingSpriteNoBG", [](ScreenEffectManager* m) -> Engine::Component* { return m->LoadingSpriteNoBG(); }, false,
     1.0f},
    {"LoadingSpine", [](ScreenEffectManager* m) -> Engine::Component* { return m->LoadingSpine(); }, false, 0.1f},
};

class OverlayMaking : public ScreenEffectManagerTest, public ::testing::WithParamInterface<OverlayCase> {};

// Holds for each overlay read first on a fresh manager. With the blocker as the canvas's single
// child, `before` is 1; after the read there are 2 children, the overlay at index 0 and the
// blocker at index 1.
TEST_P(OverlayMaking, IsMadeOnFirstReadFillingTheCanvasUnderEverythingAndKept) {
    const OverlayCase& c = GetParam();
    ScreenEffectManager* manager = Manager();
    Engine::Transform* canvas = manager->canvas()->transform();
    const int before = canvas->childCount();

    Engine::Component* overlay = c.read(manager);
    ASSERT_NE(overlay, nullptr);
    GameObject* go = overlay->gameObject();
    EXPECT_EQ(go->name(), c.name);
    EXPECT_EQ(go->transform()->parent(), canvas);
    EXPECT_EQ(go->transform()->GetSiblingIndex(), 0) << "drawn below what was there";
    EXPECT_EQ(canvas->childCount(), before + 1);
    EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1), manager->blockImage()->transform())
        << "the blocker stays on top";
    EXPECT_EQ(go->activeSelf(), c.startsActive);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, c.scale);
    EXPECT_FLOAT_EQ(go->transform()->localScale().y, c.scale);

    // Sizes are compared after a frame has run, so the layout has had its chance to stretch the
    // overlay to the canvas.
    StepFrames(1);
    auto* rect = dynamic_cast<Engine::RectTransform*>(go->transform());
    ASSERT_NE(rect, nullptr);
    auto* canvasRect = dynamic_cast<Engine::RectTransform*>(canvas);
    EXPECT_FLOAT_EQ(rect->rect().width, canvasRect->rect().width);
    EXPECT_FLOAT_EQ(rect->rect().height, canvasRect->rect().height);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(0, 0));

    // A second read must hand back the same object. The unchanged child count also rules out a
    // spare copy left on the canvas.
    EXPECT_EQ(c.read(manager), overlay);
    EXPECT_EQ(canvas->childCount(), before + 1);
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 0) << Errors();
    EXPECT_FALSE(TouchesBlocked()) << "no overlay catches touches by itself";
}

// The generated names become part of the test names, where Google Test accepts only letters,
// digits and underscores, hence the pass through TestName.
INSTANTIATE_TEST_SUITE_P(Overlays, OverlayMaking, ::testing::ValuesIn(OVERLAYS),
                         [](const auto& info) { return TestName(info.param.name); });

TEST_F(ScreenEffectManagerTest, EveryOverlayOutlivesASceneChangeAndFollowsTheNewCamera) {
    ScreenEffectManager* manager = Manager();
    for (const OverlayCase& c : OVERLAYS) c.read(manager);
    // Gives the scene change something to carry over: this call activates the picture overlay and
    // raises the blocker, and both are checked again after the load.
    Effects()->ShowLoadingSprite(10, true);
    // A Ref turns empty when its object is destroyed, so it can be tested after the load, when a
    // raw pointer would dangle.
    Engine::Ref<Engine::Camera> wardCamera(Engine::Camera::main());

    Engine::SceneManager::LoadScene("Lobby");
    // LoadScene does not swap the scene within the call, unlike LoadSceneNow in the fixture, so
    // frames must run before the result is looked at.
    StepFrames(2);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "Lobby");
    EXPECT_EQ(Manager(), manager);
    for (const OverlayCase& c : OVERLAYS) {
        SCOPED_TRACE(c.name);
        Engine::Component* overlay = c.read(manager);
        ASSERT_TRUE(Engine::IsAlive(overlay));
        EXPECT_EQ(overlay->transform()->parent(), manager->canvas()->transform());
    }
    EXPECT_TRUE(manager->LoadingSprite()->gameObject()->activeSelf());
    EXPECT_TRUE(TouchesBlocked()) << "the blocker's state carries over";
    EXPECT_FALSE(wardCamera) << "the ward's camera went with its scene";
    ASSERT_NE(Engine::Camera::main(), nullptr);
    EXPECT_EQ(manager->canvas()->worldCamera.Get(), Engine::Camera::main());
}

// Two things keep the canvas on the right camera: the enabled manager follows the main camera by
// itself, and reading an overlay sets it again. Switching the manager off leaves the second alone
// to be tested.
TEST_F(ScreenEffectManagerTest, ReadingAnOverlayPointsTheCanvasAtTheCameraEvenWhileTheManagerIsOff) {
    ScreenEffectManager* manager = Manager();
    manager->SetEnabled(false);
    Engine::SceneManager::LoadScene("Lobby");
    StepFrames(2);
    EXPECT_EQ(manager->canvas()->worldCamera.Get(), nullptr) << "the old camera is gone, and nothing followed";
    manager->Fade();
    EXPECT_EQ(manager->canvas()->worldCamera.Get(), Engine::Camera::main());
}

// The first half loads the template files, and the second makes sure that each registered field
// has a codec for its type, since a field without one could not be read from a file.
TEST_F(ScreenEffectManagerTest, TheTemplatesLoadWithoutFaultsAndEveryFieldOfTheModuleCanBeRead) {
    for (const char* path :
         {ScreenEffectManager::CANVAS_PREFAB_PATH, ScreenEffectManager::FADE_PREFAB_PATH,
          ScreenEffectManager::FOCUS_PREFAB_PATH, ScreenEffectManager::LOADINGPROGRESS_PREFAB_PATH,
          ScreenEffectManager::LOADINGSPRITE_PREFAB_PATH, ScreenEffectManager::LOADINGSPINE_PREFAB_PATH,
          ScreenEffectManager::LOADINGSPRITE_NO_BG_PREFAB_PATH}) {
        SCOPED_TRACE(path);
        EXPECT_NE(Engine::Resources::Load<Engine::Prefab>(path), nullptr);
    }
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 0) << Errors();

    for (const char* type :
         {"ScreenEffectManager", "ScreenExtension", "Fade", "Focus", "LoadingFlipBook", "LoadingProgress",
          "LoadingSprite", "LoadingSpriteNoBG", "LoadingSpine", "ScreenEffectShowcase"}) {
        const Engine::TypeInfo* info = Engine::TypeRegistry::Instance().Find(type);
        // Stops the test here when a type is not registered, because the loop below goes through
        // `info`.
        ASSERT_NE(info, nullptr) << type;
        for (const Engine::FieldInfo* f : info->AllFields())
            EXPECT_NE(Engine::ValueCodecs::Find(f->type), nullptr) << type << "." << f->name;
    }
}

}  // namespace
}  // namespace Tovix::Module::ScreenEffect::Testing
