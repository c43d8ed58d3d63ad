// Lines laid along a path: at once from end to end, or growing from the start.
#include "stage/tools/DrawBezier.h"

#include <gtest/gtest.h>

#include "engine/path/BezierPath.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Ease.h"
#include "stage/tools/GuideSceneTest.h"

namespace {

using Engine::Vector3;

class DrawBezierTest : public StageTesting::GuideSceneTest {
protected:
    void SetUp() override {
        GuideSceneTest::SetUp();
        line = Part<DrawBezier>("Line");
        path = Part<Engine::BezierPath>("Route");
        line->Init();
    }
    // Every point of the drawn line against the path point at its expected fraction.
    template <class Fraction>
    void ExpectLine(Fraction fractionOf, int resolution) const {
        // The count is asserted first, because the loop below reads exactly 30 points. Each is
        // compared with the path's own answer for the same fraction and resolution, so the
        // fractions are what is really tested.
        const Engine::LineRenderer* drawn = line->renderer.Get();
        ASSERT_EQ(drawn->positionCount(), 30);
        for (int i = 0; i < 30; ++i)
            EXPECT_LT(Vector3::Distance(drawn->GetPosition(i), path->GetPointAtFraction(fractionOf(i), resolution)),
                      1e-4f)
                << "point " << i;
    }

    DrawBezier* line = nullptr;
    Engine::BezierPath* path = nullptr;
};

TEST_F(DrawBezierTest, InitGivesTheLineItsPointsAtTheOrigin) {
    ASSERT_NE(line->renderer.Get(), nullptr);
    EXPECT_EQ(line->renderer->positionCount(), 30);
    ASSERT_EQ(line->values.size(), 30u);
    for (const Vector3& v : line->values) EXPECT_EQ(v, Vector3::zero);
}

// Thirty points have 29 gaps between them, so dividing by 29 puts point 0 at fraction 0 and point
// 29 at exactly 1, the path's end.
TEST_F(DrawBezierTest, SetLineRunsFromThePathsStartToItsEnd) {
    line->SetLine(500);
    ExpectLine([](int i) { return i / 29.0f; }, 500);
    EXPECT_LT(Vector3::Distance(line->renderer->GetPosition(29), At("Route/To")->position()), 1e-4f);
    // A second call replaces the points of the first; the fractions stay the same and only the
    // sampling is coarser.
    line->SetLine(10);
    ExpectLine([](int i) { return i / 29.0f; }, 10);
}

TEST_F(DrawBezierTest, GrowingLineEndsOnePointShortOfThePathsEnd) {
    line->DrawLine();
    StepTo(0.25);
    // A quarter second is half of GROW_TIME. Out-quad turns 0.5 into 0.75, so the last point lies
    // at 29 / 30 * 0.75 = 0.725 of the path.
    const float grown = Engine::Ease::Evaluate(Engine::EEase::OutQuad, 0.5f);
    ExpectLine([grown](int i) { return i / 30.0f * grown; }, DrawBezier::GROW_RESOLUTION);
    StepTo(0.5);
    ExpectLine([](int i) { return i / 30.0f; }, DrawBezier::GROW_RESOLUTION);
    EXPECT_GT(Vector3::Distance(line->renderer->GetPosition(29), At("Route/To")->position()), 0.1f);
    // Well after the growth has ended the line still has the same points.
    StepTo(1);
    ExpectLine([](int i) { return i / 30.0f; }, DrawBezier::GROW_RESOLUTION);
}

}  // namespace
