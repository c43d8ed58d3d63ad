/*
 * Walks forward through two scenes and back again, checking the remembered names and the active
 * scene on the way. Each move is followed by a frame, since the controller records whichever scene
 * is active at the time of the call.
 */
#include "stage/framework/SceneController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/EngineTest.h"
#include "stage/framework/FrameworkTypes.h"

namespace {

class SceneControllerTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterStageFrameworkTypes(Engine::TypeRegistry::Instance());
        // Both targets and the start must be registered, as stepping back loads "Selector" again
        // by name.
        for (const char* name : {"Selector", "101.Cold", "05.Lobby"})
            Engine::SceneManager::RegisterScene(name, [] { Engine::GameObject::Create("Main Camera"); });
        Engine::SceneManager::LoadSceneNow("Selector");
    }
    static std::string Active() { return Engine::SceneManager::GetActiveScene()->name(); }
};

TEST_F(SceneControllerTest, BackRetracesTheScenesMovedThrough) {
    SceneController* controller = SceneController::Instance();
    controller->MoveScene("101.Cold");
    // Without this frame "Selector" could still be active at the second move and be remembered
    // twice.
    StepFrames(1);
    controller->MoveScene("05.Lobby");
    StepFrames(1);
    // Only scenes already left are listed; the current "05.Lobby" is not.
    EXPECT_EQ(controller->stack, (std::vector<std::string>{"Selector", "101.Cold"}));

    const char* expected[] = {"101.Cold", "Selector"};
    for (const char* scene : expected) {
        controller->BackScene();
        StepFrames(1);
        EXPECT_EQ(Active(), scene);
    }
    EXPECT_TRUE(controller->stack.empty());

    // With nothing left to go back to, the scene stays.
    controller->BackScene();
    StepFrames(1);
    EXPECT_EQ(Active(), "Selector");
    // Stepping back with an empty history is allowed and must not be reported as an error.
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 0);
}

}  // namespace
