// The screen-fitting sample scene on a wide screen: pins at the corners of the usable area, the
// background camera in step, and the zoom button zooming.

#include <gtest/gtest.h>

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
#include "engine/testing/EngineTest.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"
#include "modules/resolution/ResolutionManager.h"
#include "modules/resolution/ResolutionTypes.h"

namespace Tovix::Module::Resolution {
namespace {

using Engine::GameObject;
using Engine::Headless::HeadlessInput;

// Installs the engine modules, the asset folder and the type registrations before a test loads the
// scene, since the scene's components are looked up through them.
class ResolutionSampleTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        HeadlessInput::Install();
        Engine::InstallRender();
        Engine::InstallUI();
        Engine::InstallTweens();
        Engine::InstallContent();
        Engine::InstallAssets(HOSPITAL_ASSETS_DIR);
        Engine::InstallContent();
        auto& registry = Engine::TypeRegistry::Instance();
        Engine::RegisterContentTypes(registry);
        RegisterResolutionTypes(registry);
    }
    // The object must exist in the loaded scene, because the result of Find is used without a null
    // check.
    static Engine::Vector3 At(const char* name) { return GameObject::Find(name)->transform()->position(); }
};

TEST_F(ResolutionSampleTest, PinsHoldTheCornersOfTheUsableAreaOfAWideScreen) {
    // The size is set before loading so that the first fit already sees the wide screen.
    Engine::Screen::SetSize(2400, 1080);
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("ModuleSample_Resolution"));
    // Pins move at the end of a frame, so frames have to run before their positions are read.
    StepFrames(2);
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 0);
    // Usable half size 7.8 x 3.6; the pins are 1.6 x 0.8.
    EXPECT_NEAR(At("PinTopLeft").x, 0.8f - 7.8f, 1e-4f);
    // Half the pin's size keeps it inside the edge: x is 0.8 - 7.8 = -7.0 and y is 3.6 - 0.4 =
    // 3.2.
    EXPECT_NEAR(At("PinTopLeft").y, 3.6f - 0.4f, 1e-4f);
    EXPECT_NEAR(At("PinBottomRight").x, 7.8f - 0.8f, 1e-4f);
    EXPECT_NEAR(At("PinBottomRight").y, 0.4f - 3.6f, 1e-4f);
    // The extra 0.2 puts this pin below the plain edge position, at 3.0, as an offset.y of -0.2
    // would.
    EXPECT_NEAR(At("PinTopCenter").y, 3.6f - 0.4f - 0.2f, 1e-4f);
    auto* background = GameObject::Find("Background Camera")->GetComponent<Engine::Camera>();
    EXPECT_NEAR(background->orthographicSize, 3.6f, 1e-4f);
}

TEST_F(ResolutionSampleTest, TheZoomButtonZoomsInAndOut) {
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("ModuleSample_Resolution"));
    StepFrames(2);
    auto* label = GameObject::Find("Canvas/ZoomButton/Label")->GetComponent<Engine::Text>();
    EXPECT_EQ(label->text, "Zoom In");
    HeadlessInput::Press({640, 650});
    HeadlessInput::Release({640, 650});
    // Lets the click reach the button before the zoom's own time is stepped.
    StepFrames(2);
    StepSeconds(1.1);
    // Half of the fitted 3.6.
    EXPECT_NEAR(Engine::Camera::main()->orthographicSize, 1.8f, 1e-4f);
    EXPECT_EQ(label->text, "Zoom Out");
}

}  // namespace
}  // namespace Tovix::Module::Resolution
