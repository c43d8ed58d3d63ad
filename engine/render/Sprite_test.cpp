/*
 * Checks sprite geometry with small textures whose expected values can be worked out by hand. The
 * cases cover whole textures, regions, refused rectangles, collider outlines, placeholders and
 * atlas lookup. Each test builds its own sprites, so none relies on another's state.
 */
#include "engine/render/Sprite.h"

#include "engine/render/RenderTestScene.h"
#include "engine/render/SpriteAtlas.h"

namespace Engine {
namespace {

using Testing::ExpectNear;

class SpriteTest : public Testing::RenderTest {};

// At 100 pixels per unit, 300 x 200 pixels become 3 x 2 units. The sprite also takes over the
// texture's name.
TEST_F(SpriteTest, WholeTextureSpriteHasItsCentreAsPivot) {
    auto texture = Texture2D::Create(300, 200);
    texture->name = "chart";
    auto sprite = Sprite::Create(texture);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name, "chart");
    EXPECT_EQ(sprite->rect(), Rect(0, 0, 300, 200));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 100.0f);
    EXPECT_EQ(sprite->pivot(), Vector2(150, 100));
    ExpectNear(sprite->bounds().center, Vector3(0, 0, 0));
    ExpectNear(sprite->bounds().size(), Vector3(3, 2, 0));
    EXPECT_EQ(sprite->uvMin(), Vector2(0, 0));
    EXPECT_EQ(sprite->uvMax(), Vector2(1, 1));
}

TEST_F(SpriteTest, RegionSpriteMapsItsTextureCoordinatesAndPivot) {
    auto texture = Texture2D::Create(200, 100);
    // In u the region runs from 50 / 200 to 150 / 200, in v from 25 / 100 to 75 / 100.
    auto sprite = Sprite::Create(texture, Rect(50, 25, 100, 50), Vector2(0, 1), 50);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->uvMin(), Vector2(0.25f, 0.25f));
    EXPECT_EQ(sprite->uvMax(), Vector2(0.75f, 0.75f));
    // 2 x 1 units hanging below and right of a top-left pivot.
    ExpectNear(sprite->bounds().min(), Vector3(0, -1, 0));
    ExpectNear(sprite->bounds().max(), Vector3(2, 0, 0));
}

TEST_F(SpriteTest, RectangleOutsideTheTextureIsRefused) {
    auto texture = Texture2D::Create(64, 64);
    // The region would end at x = 96 in a texture 64 wide; its height alone would fit.
    EXPECT_EQ(Sprite::Create(texture, Rect(32, 0, 64, 64), Vector2(0.5f, 0.5f)), nullptr);
    EXPECT_EQ(CountLogged(ELogType::Error), 1);
}

TEST_F(SpriteTest, PhysicsShapeDefaultsToTheRectangleAroundThePivot) {
    auto sprite = Sprite::Create(Texture2D::Create(100, 200), Rect(0, 0, 100, 200), Vector2(0.5f, 0), 100);
    ASSERT_EQ(sprite->GetPhysicsShapeCount(), 1);
    const auto& shape = sprite->GetPhysicsShape(0);
    ASSERT_EQ(shape.size(), 4u);
    // One unit wide with the pivot halfway along the bottom edge, so x starts at -0.5. Point 2 is
    // the opposite corner, two units up.
    EXPECT_EQ(shape[0], Vector2(-0.5f, 0));
    EXPECT_EQ(shape[2], Vector2(0.5f, 2));
    // Overriding replaces the default outline instead of adding to it, hence a count of 2, not 3.
    sprite->OverridePhysicsShapes({{{0, 0}, {1, 0}, {0, 1}}, {{2, 2}, {3, 2}, {2, 3}}});
    EXPECT_EQ(sprite->GetPhysicsShapeCount(), 2);
    EXPECT_EQ(sprite->GetPhysicsShapePointCount(1), 3);
    EXPECT_TRUE(sprite->GetPhysicsShape(5).empty());
}

TEST_F(SpriteTest, PlaceholderHasItsSizeInPixelsAndNoTexture) {
    SpritePlaceholder look;
    look.size = Vector2(250, 50);
    look.label = "bandage";
    auto sprite = Sprite::CreatePlaceholder(look);
    EXPECT_EQ(sprite->texture(), nullptr);
    ASSERT_NE(sprite->placeholder(), nullptr);
    EXPECT_EQ(sprite->placeholder()->label, "bandage");
    ExpectNear(sprite->bounds().size(), Vector3(2.5f, 0.5f, 0));
    // The reverse case: a sprite with a texture reports no placeholder.
    EXPECT_EQ(Sprite::Create(Texture2D::Create(4, 4))->placeholder(), nullptr);
}

TEST_F(SpriteTest, AtlasFindsSpritesByName) {
    SpriteAtlas atlas;
    for (const char* n : {"icon_star", "icon_heart"}) {
        auto s = Sprite::Create(Texture2D::Create(8, 8));
        s->name = n;
        atlas.Add(s);
    }
    ASSERT_TRUE(atlas.GetSprite("icon_heart"));
    EXPECT_EQ(atlas.GetSprite("icon_heart")->name, "icon_heart");
    // An unknown name gives null rather than some default sprite.
    EXPECT_EQ(atlas.GetSprite("icon_moon"), nullptr);
    EXPECT_EQ(atlas.spriteCount(), 2);
}

}  // namespace
}  // namespace Engine
