/*
 * Checks the geometry that Image and RawImage write into a UIMesh, and that a disabled Image
 * leaves both the draw list and the raycaster. Most tests share the same pattern: set fields on
 * the 200 x 100 bar, build the mesh directly through Mesh(), and measure it by area, vertex values
 * or Covers(), without running a frame. The fill methods go through one parameterised test fed by
 * a table. The last test steps frames instead, because it reads what the frame loop has drawn and
 * hit.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/OverlayDrawList.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/UITestSupport.h"

namespace Engine {
namespace {

using namespace Testing;

class ImageTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas("canvas");
        // A 200 x 100 bar with its pivot at its bottom left, so local points are easy to name.
        image = MakeImage("bar", canvas->transform(), {0, 0}, {200, 100});
        image->rectTransform()->SetPivot(Vector2(0, 0));
    }
    // Builds a new mesh from the image's current fields with a default context, so a test can
    // change a field and call it again to compare.
    UIMesh Mesh() const {
        UIMesh mesh;
        image->PopulateMesh(mesh, UIMeshContext{});
        return mesh;
    }
    // Set by SetUp for each test; the fixture does not delete them.
    Canvas* canvas = nullptr;
    Image* image = nullptr;
};

// Finds a triangle around the point by the signs of three edge cross products: if they do not
// differ, the point is inside, whatever the winding. A zero counts as neither sign, so a point on
// an edge is covered. A point that must not be drawn therefore has to stay off the edges of the
// shown part.
bool Covers(const UIMesh& mesh, Vector2 p) {
    for (const UIMeshPart& part : mesh.parts()) {
        for (uint32_t i = 0; i + 2 < part.indexCount; i += 3) {
            // Indices count from the part's own first vertex, so firstVertex is added to each one.
            const Vector2 a = mesh.vertices()[part.firstVertex + mesh.indices()[part.firstIndex + i]].position;
            const Vector2 b = mesh.vertices()[part.firstVertex + mesh.indices()[part.firstIndex + i + 1]].position;
            const Vector2 c = mesh.vertices()[part.firstVertex + mesh.indices()[part.firstIndex + i + 2]].position;
            auto side = [&](Vector2 u, Vector2 v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
            const float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
            const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
            if (!(neg && pos)) return true;
        }
    }
    return false;
}

// Points are shares of the bar: {0.2, 0.8} is (40, 80) on 200 x 100. A negative shown.x means that
// nothing is expected to be drawn, and the check is skipped.
struct FillCase {
    const char* name;
    EFillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float areaShare;   // of the whole rectangle
    Vector2 shown;     // a point (as a share of width and height) that must be drawn
    Vector2 notShown;  // and one that must not
    friend void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }
};

// Radial sweeps are expected to divide the area evenly, not the angle. For an eighth of radial
// 360, the bottom left quadrant is 100 x 50, and the sweep stops on its diagonal: 2500 of 20000,
// or 0.125. The point (60, 10) lies under that diagonal, so it is shown. The empty case probes
// (100, 10), on the line where the sweep starts, so even a zero-width triangle left there would
// count as covered.
const FillCase FILLS[] = {
    {"horizontal from the left, a quarter", EFillMethod::Horizontal, 0, true, 0.25f, 0.25f, {0.2f, 0.5f}, {0.3f, 0.5f}},
    {"horizontal from the right, a quarter",
     EFillMethod::Horizontal,
     1,
     true,
     0.25f,
     0.25f,
     {0.8f, 0.5f},
     {0.7f, 0.5f}},
    {"vertical from the top, most", EFillMethod::Vertical, 1, true, 0.6f, 0.6f, {0.5f, 0.5f}, {0.5f, 0.3f}},
    {"radial 90 from the bottom left, clockwise, half",
     EFillMethod::Radial90,
     0,
     true,
     0.5f,
     0.5f,
     {0.2f, 0.8f},
     {0.8f, 0.2f}},
    {"radial 90 from the bottom left, counter-clockwise, half",
     EFillMethod::Radial90,
     0,
     false,
     0.5f,
     0.5f,
     {0.8f, 0.2f},
     {0.2f, 0.8f}},
    {"radial 180 from the bottom, clockwise, half",
     EFillMethod::Radial180,
     0,
     true,
     0.5f,
     0.5f,
     {0.2f, 0.5f},
     {0.8f, 0.5f}},
    {"radial 360 from the bottom, clockwise, an eighth",
     EFillMethod::Radial360,
     0,
     true,
     0.125f,
     0.125f,
     {0.3f, 0.1f},
     {0.7f, 0.1f}},
    {"radial 360 from the bottom, clockwise, a quarter",
     EFillMethod::Radial360,
     0,
     true,
     0.25f,
     0.25f,
     {0.25f, 0.25f},
     {0.75f, 0.25f}},
    {"radial 360 from the top, counter-clockwise, three quarters",
     EFillMethod::Radial360,
     2,
     false,
     0.75f,
     0.75f,
     {0.25f, 0.25f},
     {0.75f, 0.75f}},
    {"radial 360, full", EFillMethod::Radial360, 0, true, 1.0f, 1.0f, {0.9f, 0.9f}, {2.0f, 2.0f}},
    {"radial 360, empty", EFillMethod::Radial360, 0, true, 0.0f, 0.0f, {-1.0f, -1.0f}, {0.5f, 0.1f}},
};

class FillAmounts : public ImageTest, public ::testing::WithParamInterface<FillCase> {};

// Area and points are both needed: a quarter from the left and a quarter from the right have the
// same area, and only the points tell them apart.
TEST_P(FillAmounts, ShowTheRightPartOfThePicture) {
    const FillCase& c = GetParam();
    image->type = EImageType::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->SetFillAmount(c.amount);
    const UIMesh mesh = Mesh();
    EXPECT_NEAR(mesh.Area() / (200 * 100), c.areaShare, 1e-4);
    if (c.shown.x >= 0) {
        EXPECT_TRUE(Covers(mesh, Vector2(c.shown.x * 200, c.shown.y * 100)));
    }
    EXPECT_FALSE(Covers(mesh, Vector2(c.notShown.x * 200, c.notShown.y * 100)));
}

INSTANTIATE_TEST_SUITE_P(Cases, FillAmounts, ::testing::ValuesIn(FILLS));

TEST_F(ImageTest, TheFillAmountStaysBetweenZeroAndOne) {
    image->SetFillAmount(1.7f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    image->SetFillAmount(-0.2f);
    EXPECT_EQ(image->fillAmount(), 0.0f);
}

TEST_F(ImageTest, TheFillFollowsTheSpritesTextureCoordinates) {
    auto texture = Texture2D::Create(100, 100);
    // The sprite spans u 0.5 to 1, so a fill that ignored its rectangle would end at 0.5 rather
    // than 0.75.
    image->sprite = Sprite::Create(texture, Rect(50, 0, 50, 100), Vector2(0.5f, 0.5f));
    image->type = EImageType::Filled;
    image->fillMethod = EFillMethod::Horizontal;
    image->SetFillAmount(0.5f);
    const UIMesh mesh = Mesh();
    float maxU = 0;
    for (const UIVertex& v : mesh.vertices()) maxU = std::max(maxU, v.uv.x);
    // The sprite is the right half of the texture; half of it ends three quarters across.
    EXPECT_NEAR(maxU, 0.75f, 1e-4);
}

// The sprite has the canvas's density of 100 pixels per unit, so a 10-pixel border is 10 units
// wide and the centre takes the remaining 180 x 80.
TEST_F(ImageTest, SlicedCornersKeepTheirSize) {
    auto texture = Texture2D::Create(30, 30);
    image->sprite = Sprite::Create(texture, Rect(0, 0, 30, 30), Vector2(0.5f, 0.5f), 100.0f, Vector4(10, 10, 10, 10));
    image->type = EImageType::Sliced;
    const UIMesh mesh = Mesh();
    EXPECT_EQ(mesh.vertices().size(), 9u * 4u);
    // The bottom-left slice is the sprite's 10-pixel corner at its own size.
    const UIVertex* v = mesh.vertices().data();
    // Relies on the emit order: the bottom-left slice comes first, with vertex 0 at its bottom
    // left and vertex 2 at its top right.
    EXPECT_EQ(v[0].position, Vector2(0, 0));
    EXPECT_EQ(v[2].position, Vector2(10, 10));
    EXPECT_NEAR(v[2].uv.x, 10.0f / 30.0f, 1e-5);
    EXPECT_NEAR(mesh.Area(), 200 * 100, 1e-2);
    image->fillCenter = false;
    // Without the centre only the frame is left: 20000 - 14400 = 5600.
    EXPECT_NEAR(Mesh().Area(), 200 * 100 - 180 * 80, 1e-2);
}

TEST_F(ImageTest, PreserveAspectFitsThePictureInsideTheBox) {
    image->sprite = Sprite::Create(Texture2D::Create(50, 50));
    image->preserveAspect = true;
    const UIMesh mesh = Mesh();
    // The 50 x 50 picture grows until the height of 100 stops it, giving 100 x 100.
    EXPECT_NEAR(mesh.Area(), 100 * 100, 1e-2);
    // Pivot at the left: the square sits at the left end.
    EXPECT_TRUE(Covers(mesh, Vector2(50, 50)));
    EXPECT_FALSE(Covers(mesh, Vector2(150, 50)));
}

TEST_F(ImageTest, NativeSizeIsThePictureAtTheCanvasDensity) {
    image->sprite = Sprite::Create(Texture2D::Create(64, 32), 50.0f);
    image->SetNativeSize();
    // Twice the canvas's 100 pixels per unit: twice the size in canvas units.
    EXPECT_EQ(image->rectTransform()->sizeDelta(), Vector2(128, 64));
    EXPECT_EQ(image->preferredWidth(), 128.0f);
}

// The rectangle selects the right half of a 64 x 32 texture, so the native size is 64 * 0.5 by 32
// * 1, and u runs from 0.5 to 1 across the quad.
TEST_F(ImageTest, ARawImageShowsThePartOfItsTextureItsRectangleSelects) {
    auto* raw = MakeRect("raw", canvas->transform(), {0, 0}, {10, 10})->AddComponent<RawImage>();
    raw->texture = Texture2D::Create(64, 32);
    raw->uvRect = Rect(0.5f, 0, 0.5f, 1);
    raw->SetNativeSize();
    EXPECT_EQ(raw->rectTransform()->sizeDelta(), Vector2(32, 32));
    UIMesh mesh;
    raw->PopulateMesh(mesh, UIMeshContext{});
    ASSERT_EQ(mesh.parts().size(), 1u);
    EXPECT_EQ(mesh.parts()[0].texture, raw->texture.get());
    EXPECT_EQ(mesh.vertices()[0].uv, Vector2(0.5f, 0));
    EXPECT_EQ(mesh.vertices()[2].uv, Vector2(1, 1));
}

TEST_F(ImageTest, ADisabledImageIsNeitherDrawnNorHit) {
    // With the pivot in the middle, the bar is centred on the probed point instead of touching it
    // with a corner.
    image->rectTransform()->SetPivot(Vector2(0.5f, 0.5f));
    MakeEventSystem();
    const Vector2 centre(640, 360);
    StepFrames(1);
    EXPECT_EQ(OverlayDrawList::Current().items.size(), 1u);
    EXPECT_TRUE(GraphicRaycaster::RaycastTopmost(centre).isValid());
    image->SetEnabled(false);
    StepFrames(1);
    EXPECT_TRUE(OverlayDrawList::Current().items.empty());
    EXPECT_FALSE(GraphicRaycaster::RaycastTopmost(centre).isValid());
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

}  // namespace
}  // namespace Engine
