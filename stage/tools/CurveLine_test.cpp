// Ropes and cords redrawn every frame between moving ends, and the scene's custom eases.
#include "stage/tools/CurveLine.h"

#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "stage/common/Common.h"
#include "stage/tools/CurveLineLamp.h"
#include "stage/tools/CustomCurve.h"
#include "stage/tools/GuideSceneTest.h"

namespace {

using Engine::Vector3;

// The ropes, cords and eases are looked up by name in the fixture's scene, so the numbers below
// rely on how that scene places them.
class CurveLineTest : public StageTesting::GuideSceneTest {
protected:
    static void ExpectCurve(const Engine::LineRenderer* line, int count, const Vector3& a, const Vector3& b,
                            const Vector3& c) {
        // An ASSERT, so a wrong count leaves the helper before points that may not exist are read.
        ASSERT_EQ(line->positionCount(), count);
        for (int i = 0; i < count; ++i)
            EXPECT_LT(Vector3::Distance(line->GetPosition(i), Common::GetCurve(a, b, c, i / float(count - 1))), 1e-5f)
                << "point " << i;
    }
};

TEST_F(CurveLineTest, TheRopeFollowsItsThreePointsEveryFrame) {
    auto* line = Part<Engine::LineRenderer>("Rope");
    StepFrames(1);
    ExpectCurve(line, 5, {0, 0, 0}, {4, 8, 0}, {8, 0, 0});
    // Point 2 of 5 is at fraction 0.5, where the control point weighs one half: 0.5 * 8 gives y =
    // 4.
    EXPECT_EQ(line->GetPosition(2), Vector3(4, 4, 0)) << "half way up the pull";

    // Moves the end and the control point but not the start, so the curve must be laid anew from
    // the live positions.
    At("Rope/Tool")->SetPosition({8, -4, 0});
    At("Rope/Pull")->SetPosition({2, 2, 0});
    StepFrames(1);
    ExpectCurve(line, 5, {0, 0, 0}, {2, 2, 0}, {8, -4, 0});
}

TEST_F(CurveLineTest, TheCordSagsBelowItsLowerEndNearerTheFarEnd) {
    auto* lamp = Part<CurveLineLamp>("Cord");
    auto* line = Part<Engine::LineRenderer>("Cord");
    StepFrames(1);
    // x is 70 % of the way from 0 to 10, and y is 1.5 below the lower of 0 and 2.
    EXPECT_LT(Vector3::Distance(lamp->center, {7, -1.5f, 0}), 1e-5f);
    ExpectCurve(line, 30, {0, 0, 0}, {7, -1.5f, 0}, {10, 2, 0});

    At("Cord/Plug")->SetPosition({-10, -3, 0});
    StepFrames(1);
    // The plug is the start: 70 % of the way from -10 to 10 is 4, and 1.5 below -3 is -4.5.
    EXPECT_LT(Vector3::Distance(lamp->center, {4, -4.5f, 0}), 1e-5f) << "from the plug, now the lower end";
}

TEST_F(CurveLineTest, CustomCurvesComeFromTheScene) {
    auto* eases = Part<CustomCurve>("Eases");
    ASSERT_EQ(eases->curves.size(), 1u);
    // Above the final value of 1, so the curve overshoots and has to be evaluated without
    // clamping.
    EXPECT_FLOAT_EQ(eases->curves[0].Evaluate(0.5f), 1.2f);
    EXPECT_FLOAT_EQ(eases->curves[0].Evaluate(1), 1);
}

}  // namespace
