// The touch sample scene as a player would use it: every file it names loads, the tools drag,
// the buttons on top take their presses and the back key stops the guide.

#include <gtest/gtest.h>

#include "devtools/samples/SamplesTypes.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioModule.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/testing/EngineTest.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIModule.h"
#include "modules/core/ButtonTypes.h"
#include "modules/hands_guide/HandsGuideTypes.h"
#include "modules/input/InputTypes.h"
#include "modules/input/UserInput.h"
#include "modules/resolution/ResolutionTypes.h"

namespace Tovix::Module::Input {
namespace {

using Engine::GameObject;
using Engine::Vector3;
using Engine::Headless::HeadlessInput;

// Runs the real scene file with scripted input, so the expected positions below depend on the
// scene's layout as well as on the code.
class InputSampleTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        HeadlessInput::Install();
        Engine::InstallRender();
        Engine::InstallUI();
        Engine::InstallTweens();
        Engine::InstallAudio();
        Engine::InstallContent();
        Engine::InstallAssets(HOSPITAL_ASSETS_DIR);
        Engine::InstallContent();
        // The types are registered before the scene is loaded, so that its components can be found
        // by their registered names.
        auto& registry = Engine::TypeRegistry::Instance();
        Engine::RegisterContentTypes(registry);
        Core::RegisterButtonTypes(registry);
        RegisterInputTypes(registry);
        HandsGuide::Scripts::RegisterHandsGuideTypes(registry);
        Resolution::RegisterResolutionTypes(registry);
        RegisterSamplesTypes(registry);
        // The camera is looked up on each conversion, not here, because it comes with the scene
        // that is loaded next.
        HeadlessInput::SetWorldToScreen([](const Vector3& w) {
            const Vector3 s = Engine::Camera::main()->WorldToScreenPoint(w);
            return Engine::Vector2(s.x, s.y);
        });
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("ModuleSample_Input"));
        // Two frames pass before the test body, so the scene's start-up work is behind it.
        StepFrames(2);
    }
    // The name has to exist in the scene, as the result of Find is used unchecked.
    static Vector3 At(const char* name) { return GameObject::Find(name)->transform()->position(); }
    // Queues a press, a halfway move, a move to the end and a release, then steps as many frames
    // as the queue asks for. A drag from (0, 0) to (2, 2) passes through (1, 1).
    void Drag(Vector3 from, Vector3 to) {
        HeadlessInput::PressWorld(from);
        HeadlessInput::MoveWorld((from + to) * 0.5f);
        HeadlessInput::MoveWorld(to);
        HeadlessInput::ReleaseWorld(to);
        StepFrames(HeadlessInput::queuedFrames());
    }
};

TEST_F(InputSampleTest, LoadsWithoutAFault) {
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 0);
    for (const char* tool : {"Tissue", "Ball", "Star", "Bell"}) {
        GameObject* go = GameObject::Find(tool);
        ASSERT_NE(go, nullptr) << tool;
        // The collider is what makes a tool touchable, so a tool that loaded without one fails
        // here.
        EXPECT_NE(go->GetComponent<UserInput>()->TouchCollider(), nullptr) << tool;
    }
}

TEST_F(InputSampleTest, ToolsDragByTheirOwnRules) {
    // The tissue is gripped 0.3 to the left of and 0.2 above its centre at (-3, 1). With that
    // offset kept, a pointer at (0, 2) puts the centre at (0.3, 1.8).
    Drag({-3.3f, 1.2f, 0}, {0, 2, 0});
    EXPECT_NEAR(At("Tissue").x, 0.3f, 1e-3f);
    EXPECT_NEAR(At("Tissue").y, 1.8f, 1e-3f) << "the grab offset is kept";
    const Vector3 ball = At("Ball");
    Drag(ball, ball + Vector3(1, -1, 0));
    EXPECT_NEAR(At("Ball").x, ball.x + 1, 1e-3f);
    const Vector3 star = At("Star");
    // The pointer goes diagonally, so a star that also followed it upwards would fail the second
    // check.
    Drag(star, star + Vector3(2, 2, 0));
    EXPECT_NEAR(At("Star").x, star.x + 2, 1e-3f);
    EXPECT_NEAR(At("Star").y, star.y, 1e-6f) << "it only slides sideways";
    const Vector3 bell = At("Bell");
    Drag(bell, bell + Vector3(1, 1, 0));
    EXPECT_EQ(At("Bell"), bell) << "tapped, never moved";
}

TEST_F(InputSampleTest, TheBallDrawsOverTheTissueAndTakesTheOverlap) {
    const Vector3 tissue = At("Tissue");
    const Vector3 ball = At("Ball");
    // This point lies on both tools. The pointer drops from 0.8 to -1.2, so the ball has to sink
    // by 2 while the tissue keeps its exact position.
    Drag({-2.6f, 0.8f, 0}, {-2.6f, -1.2f, 0});
    EXPECT_EQ(At("Tissue"), tissue);
    EXPECT_NEAR(At("Ball").y, ball.y - 2, 1e-3f);
}

TEST_F(InputSampleTest, TheButtonsAndTheBackKeyDriveTheGuide) {
    HeadlessInput::Press({130, 60});  // "Stop guide", top left
    HeadlessInput::Release({130, 60});
    StepFrames(2);
    EXPECT_TRUE(Logged("StopHandGuide"));
    // Cleared so that the last check can be met by the back key alone, not by the entry from this
    // first press.
    ClearLogs();
    // Leaves the first press time to finish before the next button is used.
    StepSeconds(1.2);
    HeadlessInput::Press({350, 60});
    HeadlessInput::Release({350, 60});
    StepFrames(2);
    EXPECT_TRUE(Logged("StartHandGuide"));
    // The guide was started again just above, so there is something for the back key to stop.
    HeadlessInput::Back();
    StepFrames(2);
    EXPECT_TRUE(Logged("StopHandGuide"));
}

}  // namespace
}  // namespace Tovix::Module::Input
