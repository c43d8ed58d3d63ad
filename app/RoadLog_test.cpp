// The headless road log as a run prints it, for a scene move behind each transition.
#include "app/RoadLog.h"

#include <gtest/gtest.h>

#include <string>

#include "stage/common/StageTest.h"
#include "stage/common/UISetter.h"

namespace {

class RoadLogTest : public StageTesting::StageTest {};

TEST_F(RoadLogTest, SceneMovesArePrintedWithTheirTransitionBeforeTheLoad) {
    using Type = UISetter::ScreenEffectType;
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
        TearDown();
        SetUp();
        App::InstallRoadLog();
        ::testing::internal::CaptureStdout();
        UISetter::OnMoveToScene("Lobby", c.type);
        StepTo(2);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.printed) << c.name;
    }
}

}  // namespace
