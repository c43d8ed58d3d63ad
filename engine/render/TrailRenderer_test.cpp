#include "engine/render/TrailRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderModel.h"
#include "engine/render/RenderTestScene.h"

namespace Engine {
namespace {

class TrailRendererTest : public Testing::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        finger = GameObject::Create("finger");
        trail = finger->AddComponent<TrailRenderer>();
        trail->time = 0.5f;
        trail->minVertexDistance = 0.1f;
    }
    // Moves the finger 0.2 to the right per frame.
    void Drag(int frames) {
        for (int i = 0; i < frames; ++i) {
            finger->transform()->Translate(Vector3(0.2f, 0, 0));
            StepFrames(1);
        }
    }
    GameObject* finger = nullptr;
    TrailRenderer* trail = nullptr;
};

TEST_F(TrailRendererTest, LaysPointsAsTheObjectMovesAndDropsThemAfterItsTime) {
    Drag(10);
    EXPECT_EQ(trail->positionCount(), 10);
    // Standing still lays nothing new; the old points age out after 0.5 s (30 frames).
    StepFrames(20);
    EXPECT_EQ(trail->positionCount(), 10);  // the first point is 29 frames old: not past 0.5 s yet
    StepFrames(2);
    EXPECT_LT(trail->positionCount(), 10);
    StepFrames(10);
    EXPECT_EQ(trail->positionCount(), 0);
    EXPECT_TRUE(RenderModel::Current().items.empty());
}

TEST_F(TrailRendererTest, SmallMovesDoNotLayPoints) {
    StepFrames(1);
    EXPECT_EQ(trail->positionCount(), 1);
    finger->transform()->Translate(Vector3(0.05f, 0, 0));
    StepFrames(1);
    EXPECT_EQ(trail->positionCount(), 1);
}

TEST_F(TrailRendererTest, NegativeTimeHidesTheTrailAtOnce) {
    Drag(5);
    ASSERT_FALSE(RenderModel::Current().items.empty());
    trail->time = -1;
    EXPECT_TRUE(RenderModel::Build().items.empty());
    StepFrames(1);
    EXPECT_EQ(trail->positionCount(), 0);
    // Given its time back, it starts afresh from where the object is.
    trail->time = 0.5f;
    Drag(3);
    EXPECT_EQ(trail->positionCount(), 3);
    EXPECT_NEAR(trail->GetPosition(0).x, 1.2f, 1e-4f);
}

TEST_F(TrailRendererTest, NotEmittingLaysNothingAndClearEmptiesIt) {
    trail->emitting = false;
    Drag(5);
    EXPECT_EQ(trail->positionCount(), 0);
    trail->emitting = true;
    Drag(5);
    EXPECT_EQ(trail->positionCount(), 5);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    EXPECT_TRUE(RenderModel::Build().items.empty());
}

TEST_F(TrailRendererTest, WidthNarrowsTowardsTheOldestPoint) {
    trail->startWidth = 0.4f;
    trail->endWidth = 0.0f;
    Drag(15);
    const DrawList& list = RenderModel::Current();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].kind, EDrawItemKind::Trail);
    const auto v = list.VerticesOf(list.items[0]);
    // The newest point sits at the finger with the full width.
    EXPECT_NEAR(std::fabs(v[1].position.y - v[0].position.y), 0.4f, 1e-4f);
    const float oldest = std::fabs(v[v.size() - 1].position.y - v[v.size() - 2].position.y);
    EXPECT_LT(oldest, 0.4f * 0.6f);
}

}  // namespace
}  // namespace Engine
