/*
 * Checks the mesh that SkeletonGraphicLook builds for a test skeleton on a canvas. MakePortrait
 * sets up the objects, a frame is stepped, and PopulateMesh is then called directly with a local
 * mesh, so the parts can be examined without drawing. The expected sizes and positions come from
 * the skeleton and placeholder test assets.
 */
#include "engine/content/SkeletonGraphicLook.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/content/ContentTest.h"
#include "engine/core/GameObject.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/UIObjects.h"

namespace Engine::ContentTesting {
namespace {

class SkeletonGraphicLookTest : public ContentTest {
protected:
    // Both components go on the same object, because the look finds its skeleton through its own
    // game object.
    SkeletonGraphicLook* MakePortrait() {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* go = CreateUIObject("Portrait", canvas->transform());
        go->AddComponent<SkeletonGraphic>()->SetSkeletonDataAsset("Skeletons/patient");
        return go->AddComponent<SkeletonGraphicLook>();
    }
};

struct Box {
    // Starts inside out, so the first point taken in replaces both corners; a part without
    // vertices would leave it so.
    Vector2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
};

Box BoxOf(const UIMesh& mesh, const UIMeshPart& part) {
    Box b;
    for (uint32_t i = 0; i < part.vertexCount; ++i) {
        const Vector2 p = mesh.vertices()[part.firstVertex + i].position;
        b.min = Vector2::Min(b.min, p);
        b.max = Vector2::Max(b.max, p);
    }
    return b;
}

TEST_F(SkeletonGraphicLookTest, DrawsEachRegionWithItsLookWhereTheSkeletonPutsIt) {
    SkeletonGraphicLook* look = MakePortrait();
    StepFrames(1);
    UIMesh mesh;
    look->PopulateMesh(mesh, UIMeshContext{});
    // Back to front: the leg (no look: a plain box), the cap (a box look), the hand (a glyph).
    ASSERT_EQ(mesh.parts().size(), 3u);
    const UIMeshPart &leg = mesh.parts()[0], &cap = mesh.parts()[1], &hand = mesh.parts()[2];
    EXPECT_EQ(leg.texture, nullptr);
    ASSERT_NE(leg.placeholder, nullptr);
    EXPECT_TRUE(leg.placeholder->label.empty()) << "names are for debug runs";
    ASSERT_NE(cap.placeholder, nullptr);
    EXPECT_EQ(cap.placeholder->size, Vector2(30, 20));
    EXPECT_NE(hand.texture, nullptr) << "the glyph's pixels";
    // Two triangles of three indices each.
    for (const UIMeshPart* part : {&leg, &cap, &hand}) EXPECT_EQ(part->indexCount, 6u);

    // The cap sits 50 above the root; the hand is turned on its bone 40 to the right.
    const Box capBox = BoxOf(mesh, cap), handBox = BoxOf(mesh, hand);
    // The cap is 30 by 20 around (0, 50), so its left edge is at 0 - 15 = -15 and its top at 50 +
    // 10 = 60.
    EXPECT_NEAR(capBox.min.x, -15, 0.01f);
    EXPECT_NEAR(capBox.max.y, 60, 0.01f);
    // The middle of the box is checked, as a turn about the centre leaves it in place while the
    // edges move.
    EXPECT_NEAR((handBox.min.x + handBox.max.x) / 2, 40, 0.01f);
    EXPECT_NEAR(handBox.max.x - handBox.min.x, 40, 0.01f);
    // The slot's colour reaches the vertices.
    EXPECT_NEAR(mesh.vertices()[hand.firstVertex].color.a, 0.5f, 0.01f);
}

TEST_F(SkeletonGraphicLookTest, DrawsNothingWithoutAShownSkeleton) {
    SkeletonGraphicLook* look = MakePortrait();
    StepFrames(1);
    look->gameObject()->GetComponent<SkeletonGraphic>()->rendererEnabled = false;
    UIMesh mesh;
    look->PopulateMesh(mesh, UIMeshContext{});
    EXPECT_TRUE(mesh.parts().empty());

    // An object with no SkeletonGraphic at all must be accepted too. The mesh is reused, which
    // works because the call before left it empty.
    GameObject* bare = CreateUIObject("Bare");
    bare->AddComponent<SkeletonGraphicLook>()->PopulateMesh(mesh, UIMeshContext{});
    EXPECT_TRUE(mesh.parts().empty());
}

}  // namespace
}  // namespace Engine::ContentTesting
