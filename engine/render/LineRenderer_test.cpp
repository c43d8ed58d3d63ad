/*
 * Checks the strip a LineRenderer produces by building the whole draw list and reading back the
 * vertices of its first item. The cases cover widths and colours along the line, the corner
 * normal, local-space points and the handling of point counts and bad indices.
 */
#include "engine/render/LineRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderModel.h"
#include "engine/render/RenderTestScene.h"

namespace Engine {
namespace {

using Testing::ExpectNear;

class LineRendererTest : public Testing::RenderTest {};

TEST_F(LineRendererTest, BandRunsThroughTheWorldPointsWithItsWidths) {
    GameObject* go = GameObject::Create("thread");
    go->transform()->SetPosition(Vector3(100, 100, 0));  // ignored: the points are in world space
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}});
    line->startWidth = 0.2f;
    line->endWidth = 0.6f;
    line->startColor = Color::red;
    line->endColor = Color::blue;
    const DrawList& list = RenderModel::Build();
    ASSERT_EQ(list.items.size(), 1u);
    const auto v = list.VerticesOf(list.items[0]);
    // Two vertices for each of the 3 points make 6. The 2 segments have two triangles each, so 2 *
    // 2 * 3 = 12 indices.
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(list.items[0].indexCount, 12u);
    // For a line running right, even vertices lie below it and odd ones above, each half the width
    // away: 0.2 / 2 = 0.1.
    ExpectNear(v[0].position, Vector3(0, -0.1f, 0));
    ExpectNear(v[1].position, Vector3(0, 0.1f, 0));
    ExpectNear(v[3].position, Vector3(2, 0.2f, 0));  // halfway: width 0.4
    ExpectNear(v[5].position, Vector3(4, 0.3f, 0));
    EXPECT_EQ(v[0].color, Color::red);
    EXPECT_EQ(v[5].color, Color::blue);
}

TEST_F(LineRendererTest, CornersBisectTheTurn) {
    auto* line = GameObject::Create("l")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    line->SetWidth(0.2f);
    const DrawList& list = RenderModel::Build();
    const auto v = list.VerticesOf(list.items[0]);
    // The middle point's normal is the bisector (-1, 1)/√2 of the right-then-up corner.
    const float d = 0.1f / std::sqrt(2.0f);
    // The corner sits half the width, 0.1, along the bisector and is not lengthened for the turn,
    // so d is about 0.071 and v[3] lands near (0.929, 0.071).
    ExpectNear(v[2].position, Vector3(1 + d, -d, 0));
    ExpectNear(v[3].position, Vector3(1 - d, d, 0));
}

TEST_F(LineRendererTest, LocalSpacePointsMoveWithTheObject) {
    GameObject* go = GameObject::Create("rope");
    go->transform()->SetPosition(Vector3(5, 1, 0));
    go->transform()->SetLocalScale(Vector3(2, 2, 1));
    auto* line = go->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->SetPositionCount(2);
    // Point 0 is left at the local origin, so it should land on the object's position. Point 1
    // goes to x = 1 * 2 + 5 = 7.
    line->SetPosition(1, Vector3(1, 0, 0));
    // With no width both sides fall onto the line itself, so the vertices can be compared with the
    // moved points directly.
    line->SetWidth(0);
    const DrawList& list = RenderModel::Build();
    const auto v = list.VerticesOf(list.items[0]);
    ExpectNear(v[0].position, Vector3(5, 1, 0));
    ExpectNear(v[2].position, Vector3(7, 1, 0));
}

TEST_F(LineRendererTest, PointCountAndOutOfRangeWrites) {
    auto* line = GameObject::Create("l")->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->GetPosition(2), Vector3::zero);
    // One past the last valid index, 2: the write must log a single error.
    line->SetPosition(3, Vector3(1, 1, 1));
    EXPECT_EQ(CountLogged(ELogType::Error), 1);
    line->SetPositionCount(1);
    EXPECT_TRUE(RenderModel::Build().items.empty());  // one point draws nothing
}

}  // namespace
}  // namespace Engine
