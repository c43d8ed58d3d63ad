// The headless road log as a run prints it, for a scene move behind each transition.
#include "app/RoadLog.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "stage/common/StageTest.h"
#include "stage/common/UISetter.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/framework/StageManager.h"
#include "stage/framework/StageManagerTypes.h"
#include "stage/framework/StageRoad.h"

namespace {

class RoadLogTest : public StageTesting::StageTest {};

TEST_F(RoadLogTest, SceneMovesArePrintedWithTheirTransitionBeforeTheLoad) {
    using Type = UISetter::ScreenEffectType;
    // `printed` is the complete expected output, so an extra line fails the case as surely as a
    // missing one.
    struct Case {
        const char* name;
        Type type;
        const char* printed;
    } cases[] = {
        {"fade", Type::Fade, "  0.00 s  scene move: Lobby (Fade)\n  1.00 s  scene loaded: Lobby\n"},
        {"progress bar", Type::LoadingProgress,
         "  0.00 s  scene move: Lobby (LoadingProgress)\n  0.38 s  scene loaded: Lobby\n"},
        {"loading picture", Type::LoadingAnimation,
         "  0.00 s  scene move: Lobby (LoadingAnimation)\n  1.05 s  scene loaded: Lobby\n"},
    };
    for (const Case& c : cases) {
        // Every case expects its move at 0.00 s, so each starts on a freshly set up fixture and
        // installs the log again after that.
        TearDown();
        SetUp();
        App::InstallRoadLog();
        ::testing::internal::CaptureStdout();
        UISetter::OnMoveToScene("Lobby", c.type);
        // Two seconds outlast the slowest load here, 1.05 s behind the loading picture.
        StepTo(2);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.printed) << c.name;
    }
}

TEST_F(RoadLogTest, EveryStageEnteredAndEveryStepBegunIsPrintedWithItsTime) {
    RegisterStageManagerTypes(Engine::TypeRegistry::Instance());
    App::InstallRoadLog();
    ::testing::internal::CaptureStdout();
    Engine::GameObject* go = Engine::GameObject::Create("StageManager");
    // Kept inactive while the stages are added, so that the manager starts with its list complete.
    // Once it is active, stage 0 is entered by itself at 0.02 s.
    go->SetActive(false);
    auto* manager = go->AddComponent<StageManager>();
    for (const char* name : {"ColdOpening", "ColdStage01", "ColdEnding"})
        manager->stages.emplace_back(Engine::GameObject::Create(name))->AddComponent<BaseLifeCycle>();
    go->SetActive(true);
    StepTo(0.5);
    // Asked at 0.50 s but printed at 1.30 s: the stage counts as entered partway through the fade,
    // not when it is asked for. The next `StepTo` goes past that moment.
    manager->SetStageWithFade(1);
    StepTo(1.5);
    // These stages are bare life cycles, so the step is announced by hand, and its line carries
    // the time reached, 1.50 s.
    StageRoad::AnnounceStep(0, manager->stages[1].Get());
    StepTo(2);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "  0.02 s  stage 0 entered: ColdOpening\n"
              "  1.30 s  stage 1 entered: ColdStage01\n"
              "  1.50 s  step 0 begun: ColdStage01\n");
}

}  // namespace
