/*
 * Renders small scenes into a 1280 x 720 offscreen surface and judges the painter by the colour of
 * chosen pixels. The fixture installs the input, render, UI and skeleton modules and opens the
 * surface; a test then builds its objects, steps frames, paints, reads the image back and probes
 * it. Probe points follow from one scale: the test camera maps a world unit to 100 pixels, with
 * the world origin at pixel (640, 360) and y pointing up in the world but down in the image. The
 * tests on layout timing and allocations instead let painting happen inside the stepped frames,
 * because the order of work within a frame is what they measure. Tests that loop over cases must
 * clear the preceding case's objects themselves, since the fixture sets up once per test.
 */
#include "engine/platform/sdl/SdlPainter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputModule.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/sdl/DrawCheckScene.h"
#include "engine/platform/sdl/SdlOffscreen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "engine/testing/AllocationCounter.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIObjects.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine {
namespace {

// Comes to 51 of 255 in each channel: dark enough to stand apart from the test colours, yet well
// clear of black, so a probe can tell a camera's background from the window outside its viewport.
constexpr Color BACKDROP{0.2f, 0.2f, 0.2f, 1};

// Compares red, green and blue separately, each within `tolerance` steps of 255, bounds included.
// Alpha is ignored, so this says nothing about the transparency of the image. With the default of
// 6, a wanted 0.5 accepts values about 6 either side of 128, which absorbs rounding in blending.
bool Near(const Color32& got, const Color& want, int tolerance = 6) {
    const Color32 w(want);
    return std::abs(got.r - w.r) <= tolerance && std::abs(got.g - w.g) <= tolerance &&
           std::abs(got.b - w.b) <= tolerance;
}

// Includes alpha, which Near leaves out, so a failure message shows the whole pixel.
std::string Show(const Color32& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

// A picture whose lower half is `bottom` and upper half `top`, left and right halves told apart
// by a darker right side, so orientation and mirroring both show.
std::shared_ptr<Sprite> Quarters(int side, const Color& bottom, const Color& top) {
    // `side` should be even, so that the halves are equal and the four quadrants are the same
    // size.
    auto t = Texture2D::Create(side, side, ETextureFormat::RGBA32, false);
    std::vector<Color32> px(static_cast<size_t>(side * side));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            Color c = y < side / 2 ? bottom : top;  // rows from the bottom
            // Halving the right side gives four distinct quadrants: with red below and blue above
            // they are red and dark red at the bottom, blue and dark blue at the top.
            if (x >= side / 2) c = Color(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 1);
            px[static_cast<size_t>(y * side + x)] = Color32(c);
        }
    t->SetPixels32(px);
    // Point filtering keeps the quadrants flat up to their borders instead of blending
    // neighbouring colours.
    t->filterMode = EFilterMode::Point;
    t->Apply();
    return Sprite::Create(t);
}

// Makes a new texture on each call, so sprites that are meant to share a batch must share one
// returned sprite.
std::shared_ptr<Sprite> Solid(int w, int h, const Color& c) {
    auto t = Texture2D::Create(w, h, ETextureFormat::RGBA32, false);
    t->SetPixels32(std::vector<Color32>(static_cast<size_t>(w * h), Color32(c)));
    t->Apply();
    return Sprite::Create(t);
}

// `at` is in image pixels from the top left. PrintTo is the hook GoogleTest looks up to print a
// value, here by its name instead of its bytes.
struct ProbeCase {
    const char* name;
    Vector2 at;
    Color expected;
    friend void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }
};

// `turn` is in degrees around z. Two opposite quadrants are enough to identify the orientation, as
// each of the four cases in the test gives a different pair of colours.
struct OrientationCase {
    const char* name;
    bool flipX, flipY;
    float turn;
    Color topLeft, bottomRight;
    friend void PrintTo(const OrientationCase& c, std::ostream* os) { *os << c.name; }
};

// `besideMask` is probed at a point still on the picture but outside the mask, so the two colours
// together tell inside, outside and unmasked apart.
struct MaskCase {
    const char* name;
    EMaskInteraction interaction;
    Color atMaskCentre, besideMask;
    friend void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }
};

struct LookCase {
    const char* name;
    EMaterialLook look;
    const char* property;
    // Written to `property` on the material before the frame is drawn; its meaning depends on the
    // look, for example degrees for the arc.
    float value;
    // Probes around a white 300 x 300 square at the centre (640, 360) over the dark backdrop.
    Vector2 point;
    // The table test turns false into a comparison with BACKDROP.
    bool expectWhite;  // else: expect the backdrop, or for blur a mix of both
    friend void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }
};

class OffscreenTest : public Testing::EngineTest {
protected:
    // The base fixture goes first, then the modules, and the surface last. A failed Open is a
    // fatal failure in SetUp, so GoogleTest skips the test body and no test draws without a
    // surface; TearDown still runs.
    void SetUp() override {
        EngineTest::SetUp();
        InstallInput();
        InstallRender();
        InstallUI();
        InstallSkeletons();
        RegisterUITypes(TypeRegistry::Instance());
        std::string error;
        ASSERT_TRUE(offscreen.Open(1280, 720, &error)) << error;
    }
    // Undoes SetUp in reverse: the surface closes while the engine is still up, and only then does
    // the base fixture tear down.
    void TearDown() override {
        offscreen.Close();
        EngineTest::TearDown();
    }
    // Advances the engine first and paints afterwards, so the image shows the state after the last
    // step. Painting here is a separate act from stepping; tests that need the picture made within
    // a frame use PaintEachFrame with StepFrames and Read instead.
    SdlImage Draw(int frames = 2) {
        StepFrames(frames);
        offscreen.Paint();
        return offscreen.Read();
    }
    // An orthographic size of 3.6 is half the view height, so 7.2 units fill 720 pixels: 100
    // pixels per unit. A sprite at (-4.8, 1.6) therefore centres on pixel (640 - 480, 360 - 160) =
    // (160, 200). The camera stands at z = -10 so that sprites at z = 0 lie in front of it.
    static Camera* MakeCamera(const Color& background = BACKDROP) {
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = Camera::MAIN_CAMERA_TAG;
        go->transform()->SetPosition(Vector3(0, 0, -10));
        auto* camera = go->AddComponent<Camera>();
        camera->orthographicSize = 3.6f;
        camera->backgroundColor = background;
        return camera;
    }
    // `at` is in world units. The renderer is returned so that the caller can set its mask,
    // material, colour or sorting order before the first frame is stepped.
    static SpriteRenderer* AddSprite(const std::string& name, std::shared_ptr<Sprite> sprite, const Vector3& at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = std::move(sprite);
        return sr;
    }

    // Shared by the helpers and the tests; its painter also supplies the draw call count of the
    // last painted frame.
    SdlOffscreen offscreen;
};

// The scene the screenshot command is checked with, probed where each shape must be.
TEST_F(OffscreenTest, TheDrawCheckSceneShowsEveryShapeWhereItBelongs) {
    DrawCheckScene::Build();
    const SdlImage image = Draw();
    // The probe coordinates are fixed pixels of a 1280 x 720 image, so a wrong size ends the test
    // before any of them is read.
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    const ProbeCase cases[] = {
        {"the clear colour in a corner", {20, 20}, DrawCheckScene::BACKGROUND},
        {"the clear colour between shapes", {640, 300}, DrawCheckScene::BACKGROUND},
        {"the red placeholder box", {160, 125}, DrawCheckScene::RED},
        {"the red box's rim", {338, 150}, Color(0.6f, 0, 0, 1)},
        {"just left of the red box", {130, 160}, DrawCheckScene::BACKGROUND},
        {"the masked picture inside its mask", DrawCheckScene::MASKED_CENTRE, DrawCheckScene::GREEN},
        {"the masked picture cut by its mask", DrawCheckScene::MASKED_CORNER, DrawCheckScene::BACKGROUND},
        {"the turned square's middle", DrawCheckScene::TURNED_CENTRE, DrawCheckScene::BLUE},
        {"a corner the turn took away", DrawCheckScene::TURNED_OFF_CORNER, DrawCheckScene::BACKGROUND},
        {"the button", DrawCheckScene::BUTTON_EDGE, DrawCheckScene::YELLOW},
    };
    // EXPECT rather than ASSERT lets the loop go on after a miss, so one run reports each shape
    // that is out of place.
    for (const auto& c : cases) {
        const Color32 got = image.At(static_cast<int>(c.at.x), static_cast<int>(c.at.y));
        EXPECT_TRUE(Near(got, c.expected)) << c.name << ": got " << Show(got);
    }
}

TEST_F(OffscreenTest, TheButtonsKoreanLabelIsDrawnWithAKoreanFace) {
    DrawCheckScene::Build();
    const SdlImage image = Draw();
    // The face the label's font name resolves to has the Hangul glyphs (not boxes of a fallback).
    FontFace* face = FontLibrary::Resolve("NotoSans-Bold").front();
    ASSERT_TRUE(face->isLoaded()) << face->path();
    EXPECT_TRUE(face->HasGlyph(U'안'));
    // Dark ink on the yellow button, in the middle where the label sits, and none at its rim.
    int ink = 0;
    // Scans 200 x 60 = 12000 pixels around the label.
    for (int y = 580; y < 640; ++y)
        for (int x = 540; x < 740; ++x) {
            const Color32 c = image.At(x, y);
            // A pixel counts as ink when all three channels are dark; one bright channel, such as
            // red or green in yellow, rules it out.
            if (c.r < 90 && c.g < 90 && c.b < 90) ++ink;
        }
    // 400 of 12000 pixels is about 3 percent: enough to need real strokes while leaving room for
    // differences in glyph shape and smoothing.
    EXPECT_GT(ink, 400);
    // This point lies outside the scanned rectangle, left of and above it, and shows that the
    // button itself is there behind the ink.
    EXPECT_TRUE(Near(image.At(525, 575), DrawCheckScene::YELLOW));
}

// Each square is red below and blue above with a darker right half. Flipping left to right brings
// dark blue to the top left and bright red to the bottom right; half a turn brings the dark red of
// the bottom right to the top left.
TEST_F(OffscreenTest, PicturesKeepTheirOrientationAndMirrorAroundThePivot) {
    MakeCamera();
    const Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
    const OrientationCase cases[] = {
        {"upright", false, false, 0, blue, Color(0.5f, 0, 0, 1)},
        {"mirrored left to right", true, false, 0, Color(0, 0, 0.5f, 1), red},
        {"mirrored top to bottom", false, true, 0, red, Color(0, 0, 0.5f, 1)},
        {"half a turn", false, false, 180, Color(0.5f, 0, 0, 1), blue},
    };
    std::vector<SpriteRenderer*> sprites;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // 200 px squares side by side along the top: centres at x = 160, 460, 760, 1060.
        auto* sr = AddSprite(cases[i].name, Quarters(200, red, blue), Vector3(-4.8f + 3.0f * i, 1.6f, 0));
        // Flips are set on the renderer and the turn on the transform, so the two paths to a
        // changed orientation are tested apart.
        sr->flipX = cases[i].flipX;
        sr->flipY = cases[i].flipY;
        sr->transform()->SetRotation(Quaternion::Euler(0, 0, cases[i].turn));
    }
    const SdlImage image = Draw();
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Repeats the placement in pixels: for i = 1 the world x is -1.8, which gives 640 - 180 =
        // 460.
        const int cx = 160 + 300 * static_cast<int>(i), cy = 200;
        // The squares are 200 pixels wide, so 50 pixels from the centre on both axes is the middle
        // of a 100 pixel quadrant, far from any border.
        const Color32 tl = image.At(cx - 50, cy - 50), br = image.At(cx + 50, cy + 50);
        EXPECT_TRUE(Near(tl, cases[i].topLeft)) << cases[i].name << " top left " << Show(tl);
        EXPECT_TRUE(Near(br, cases[i].bottomRight)) << cases[i].name << " bottom right " << Show(br);
    }
}

TEST_F(OffscreenTest, MasksKeepPicturesInsideOrOutsideTheirShape) {
    const Color green(0, 1, 0, 1);
    const MaskCase cases[] = {
        {"visible inside", EMaskInteraction::VisibleInsideMask, green, BACKDROP},
        {"visible outside", EMaskInteraction::VisibleOutsideMask, BACKDROP, green},
        {"not masked", EMaskInteraction::None, green, green},
    };
    for (const auto& c : cases) {
        // Starts each case from an empty scene; otherwise pictures and masks of the preceding case
        // would be drawn as well.
        Engine::ResetEngine();
        MakeCamera();
        // A 400 x 200 picture; the mask is a 100 px square over its middle, drawn from a real
        // picture whose alpha is cut at the mask's threshold.
        AddSprite("picture", Solid(400, 200, green), Vector3::zero)->maskInteraction = c.interaction;
        auto shape = Texture2D::Create(100, 100, ETextureFormat::RGBA32, false);
        // An alpha of 200 is partly transparent, yet the mask must count it as fully inside: the
        // cases expect pure green or pure backdrop, not a mixture.
        shape->SetPixels32(std::vector<Color32>(100 * 100, Color32(255, 255, 255, 200)));
        shape->Apply();
        GameObject* mask = GameObject::Create("mask");
        mask->AddComponent<SpriteMask>()->sprite = Sprite::Create(shape);
        const SdlImage image = Draw();
        // The mask covers x 590 to 690 and the picture x 440 to 840. So 640 is inside both, 520 is
        // on the picture but beside the mask, and 400 is off the picture, where the backdrop must
        // show whatever the interaction.
        EXPECT_TRUE(Near(image.At(640, 360), c.atMaskCentre)) << c.name << ": " << Show(image.At(640, 360));
        EXPECT_TRUE(Near(image.At(520, 360), c.besideMask)) << c.name << ": " << Show(image.At(520, 360));
        EXPECT_TRUE(Near(image.At(400, 360), BACKDROP)) << c.name << " off the picture";
    }
}

// The square covers x 490 to 790 and y 210 to 510. The arc probes sit 60 pixels from the centre on
// both axes, one per quadrant; the spotlight's rim probe (500, 220) is 10 pixels inside the
// corner; the blur probes 491 and 488 straddle the left edge.
TEST_F(OffscreenTest, MaterialLooksChangeWhatTheyCover) {
    const LookCase cases[] = {
        {"arc of a quarter shows the top right", EMaterialLook::RadialArc, "_Arc2", 90, {700, 300}, true},
        {"arc of a quarter hides the bottom left", EMaterialLook::RadialArc, "_Arc2", 90, {580, 420}, false},
        {"arc of a quarter hides the top left", EMaterialLook::RadialArc, "_Arc2", 90, {580, 300}, false},
        {"full arc shows all", EMaterialLook::RadialArc, "_Arc2", 360, {580, 420}, true},
        {"spotlight open shows the middle", EMaterialLook::Spotlight, "_Scale", 0.05f, {640, 360}, false},
        {"spotlight open keeps the rim", EMaterialLook::Spotlight, "_Scale", 0.05f, {500, 220}, true},
        {"spotlight closed covers all", EMaterialLook::Spotlight, "_Scale", 0, {640, 360}, true},
        {"no blur keeps the edge sharp inside", EMaterialLook::Blur, "_Blur", 0, {491, 360}, true},
        {"no blur keeps the edge sharp outside", EMaterialLook::Blur, "_Blur", 0, {488, 360}, false},
    };
    for (const auto& c : cases) {
        Engine::ResetEngine();
        MakeCamera();
        auto material = Material::Create(c.look);
        material->SetFloat(c.property, c.value);
        // Places the spotlight at the middle of the square, which is where its cases probe for the
        // hole at (640, 360).
        material->SetVector("_MaskPosition", Vector4(0.5f, 0.5f, 0, 0));
        AddSprite("square", Solid(300, 300, Color::white), Vector3::zero)->SetSharedMaterial(material);
        const SdlImage image = Draw();
        const Color32 got = image.At(static_cast<int>(c.point.x), static_cast<int>(c.point.y));
        // The wider tolerance of 10 is still far smaller than the gap between the backdrop's 51
        // and white's 255.
        EXPECT_TRUE(Near(got, c.expectWhite ? Color::white : BACKDROP, 10)) << c.name << ": " << Show(got);
    }
}

TEST_F(OffscreenTest, BlurSpreadsAnEdgeAcrossBothSides) {
    MakeCamera();
    auto material = Material::Create(EMaterialLook::Blur);
    material->SetFloat("_Blur", 8);
    AddSprite("square", Solid(300, 300, Color::white), Vector3::zero)->SetSharedMaterial(material);
    const SdlImage image = Draw();
    // The square's left edge is at x = 490: just outside it is lit, just inside it is dimmed.
    const Color32 outside = image.At(484, 360), inside = image.At(496, 360), middle = image.At(640, 360);
    // The probes lie 6 pixels either side of the edge. The backdrop alone is 51, so more than 70
    // outside needs light from the square, and less than 245 inside needs some of the backdrop
    // mixed in. The middle is 150 pixels from the edge and must stay white.
    EXPECT_GT(outside.r, 70) << Show(outside);
    EXPECT_LT(inside.r, 245) << Show(inside);
    EXPECT_TRUE(Near(middle, Color::white, 10)) << Show(middle);
}

TEST_F(OffscreenTest, ACameraDrawsIntoItsTextureAndTheUIShowsIt) {
    MakeCamera();
    const Color magenta(1, 0, 1, 1);
    auto target = RenderTexture::Create(64, 64);
    GameObject* second = GameObject::Create("Texture Camera");
    // At x = 100 this camera is far from the main one, whose view reaches 6.4 units either side of
    // the origin, so the two share no scenery.
    second->transform()->SetPosition(Vector3(100, 0, -10));
    auto* camera = second->AddComponent<Camera>();
    // Nothing stands before this camera, so its background colour is what fills the texture;
    // magenta on the screen can only have come through the target.
    camera->backgroundColor = magenta;
    camera->targetTexture = target;
    camera->depth = -1;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* shown = CreateUIObject("Shown", canvas->transform());
    // Centred on the screen this covers x 540 to 740, so the probe at 640 is on the picture and
    // the one at 500 is 40 pixels outside it.
    static_cast<RectTransform*>(shown->transform())->SetSizeDelta(Vector2(200, 200));
    shown->AddComponent<RawImage>()->texture = target;
    const SdlImage image = Draw();
    EXPECT_TRUE(Near(image.At(640, 360), magenta)) << Show(image.At(640, 360));
    EXPECT_TRUE(Near(image.At(500, 360), BACKDROP)) << Show(image.At(500, 360));
}

TEST_F(OffscreenTest, OutsideACamerasViewportTheWindowIsBlack) {
    Camera* camera = MakeCamera();
    // The viewport is a fraction of the window: x from 0.25 to 0.75 of 1280 is 320 to 960. Pixels
    // 100 and 1200 fall on either side of it, and the camera's background must not spill there.
    camera->rect = Rect(0.25f, 0.0f, 0.5f, 1.0f);
    const SdlImage image = Draw();
    EXPECT_TRUE(Near(image.At(100, 360), Color::black)) << Show(image.At(100, 360));
    EXPECT_TRUE(Near(image.At(640, 360), BACKDROP)) << Show(image.At(640, 360));
    EXPECT_TRUE(Near(image.At(1200, 360), Color::black)) << Show(image.At(1200, 360));
}

TEST_F(OffscreenTest, TintAndAlphaBlendOverWhatIsBelow) {
    MakeCamera(Color::black);
    // White times the tint is (1, 0.5, 1); at alpha 0.5 over black that leaves (0.5, 0.25, 0.5),
    // or about (128, 64, 128). The black background removes any share from below, so the result
    // shows tint and alpha alone.
    AddSprite("half", Solid(200, 200, Color::white), Vector3::zero)->color = Color(1, 0.5f, 1, 0.5f);
    const SdlImage image = Draw();
    EXPECT_TRUE(Near(image.At(640, 360), Color(0.5f, 0.25f, 0.5f, 1), 8)) << Show(image.At(640, 360));
}

TEST_F(OffscreenTest, SkeletonsDrawAmongTheRenderersByTheirSortingOrder) {
    MakeCamera();
    GameObject* go = GameObject::Create("doctor");
    go->transform()->SetPosition(Vector3(0, -1, 0));
    auto* skeleton = go->AddComponent<SkeletonAnimation>();
    skeleton->SetSkeletonDataAsset(std::string(SKELETON_TESTDATA) + "/doctor.json");
    skeleton->sortingOrder = 1;
    // The doctor's body box covers the middle of the screen around (640, 350); a wide sprite of
    // order 0 runs under it and a small one of order 2 sits over its left part.
    AddSprite("under", Solid(600, 80, Color(0, 1, 0, 1)), Vector3(0, 0.1f, 0))->sortingOrder = 0;
    // In pixels the small sprite covers x 590 to 630 and the wide one x 340 to 940, both centred
    // on y 350. The probe at 610 thus hits all three layers, 640 hits the body over the wide
    // sprite, and 900 the wide sprite alone.
    AddSprite("over", Solid(40, 40, Color(1, 0, 1, 1)), Vector3(-0.3f, 0.1f, 0))->sortingOrder = 2;
    const SdlImage image = Draw();
    const Color32 body = image.At(640, 350), over = image.At(610, 350), under = image.At(900, 350);
    // The body's own colour is not fixed here, so the test states what it must not be. In a
    // negative check a larger tolerance is stricter: the pixel has to differ from green by more
    // than 40 in some channel.
    EXPECT_FALSE(Near(body, Color(0, 1, 0, 1), 40)) << "the body covers the lower sprite: " << Show(body);
    EXPECT_FALSE(Near(body, BACKDROP, 20)) << Show(body);
    EXPECT_TRUE(Near(over, Color(1, 0, 1, 1))) << Show(over);
    EXPECT_TRUE(Near(under, Color(0, 1, 0, 1))) << Show(under);
}

// `magentaBody` and `labelled` are the expected results of the two switches above them: a resolved
// picture replaces the plain box, and writing is expected when names are shown.
struct RegionCase {
    const char* name;
    bool namesShown;
    bool resolved;  // the resolver gives the body region a look of its own
    bool magentaBody;
    bool labelled;  // the body's box carries writing
    friend void PrintTo(const RegionCase& c, std::ostream* os) { *os << c.name; }
};

TEST_F(OffscreenTest, SkeletonRegionsShowTheLooksTheyAreGivenAndTheirNamesWhereShown) {
    const RegionCase cases[] = {
        {"a box of its own colour, named", true, false, false, true},
        {"a box of its own colour, names hidden", false, false, false, false},
        {"the look the resolver gives", false, true, true, false},
    };
    SpritePlaceholder magenta;
    magenta.color = Color(1, 0, 1, 1);
    magenta.size = Vector2(100, 120);
    const auto body = Sprite::CreatePlaceholder(magenta);
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both this switch and the resolver are static and outlive the test, so they are set anew
        // for each case and put back after the loop.
        SkeletonLooks::ShowRegionNames(c.namesShown);
        SkeletonLooks::SetPictureResolver(
            [&](std::string_view region) { return c.resolved && region == "body" ? body : nullptr; });
        Camera* camera = MakeCamera();
        GameObject* go = GameObject::Create("doctor");
        go->transform()->SetPosition(Vector3(0, -1, 0));
        go->AddComponent<SkeletonAnimation>()->SetSkeletonDataAsset(std::string(SKELETON_TESTDATA) + "/doctor.json");
        const SdlImage image = Draw();
        // The body's box shows below the head, from y 355 to 405.
        EXPECT_EQ(Near(image.At(640, 395), magenta.color), c.magentaBody) << Show(image.At(640, 395));
        // It is one colour unless something is written on it.
        int differing = 0;
        // Samples 41 x 22 = 902 points of the box against one reference pixel near its lower edge,
        // adding 1 for each that differs by more than 10 in some channel.
        for (int y = 358; y <= 400; y += 2)
            for (int x = 600; x <= 680; x += 2) differing += !Near(image.At(x, y), Color(image.At(640, 398)), 10);
        // Up to 10 odd samples still pass as a plain box; writing must change more than that.
        EXPECT_EQ(differing > 10, c.labelled) << differing;
        // This loop does not reset the engine, so the skeleton and the camera are removed by hand
        // before the next case adds its own.
        Destroy(go);
        Destroy(camera->gameObject());
    }
    // The resolver holds references to the loop's case and to `body`, so it must be gone before
    // this scope ends.
    SkeletonLooks::SetPictureResolver(nullptr);
    SkeletonLooks::ShowRegionNames(true);
}

TEST_F(OffscreenTest, PlaceholderPicturesInTheUIShowTheirShapeAndColour) {
    MakeCamera();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    SpritePlaceholder look;
    look.shape = EPlaceholderShape::Ellipse;
    look.color = Color(1, 0.5f, 0, 1);
    look.size = Vector2(200, 200);
    look.label = "";
    GameObject* icon = CreateUIObject("Icon", canvas->transform());
    // The disc's box covers x 540 to 740 and y 260 to 460. The probe (545, 265) is inside the box
    // but 95 pixels from the centre on both axes, about 134 in a straight line, and so beyond the
    // radius of 100.
    static_cast<RectTransform*>(icon->transform())->SetSizeDelta(Vector2(200, 200));
    icon->AddComponent<Image>()->sprite = Sprite::CreatePlaceholder(look);
    const SdlImage image = Draw();
    EXPECT_TRUE(Near(image.At(640, 360), look.color)) << Show(image.At(640, 360));
    // The disc leaves the square's corners.
    EXPECT_TRUE(Near(image.At(545, 265), BACKDROP)) << Show(image.At(545, 265));
}

TEST_F(OffscreenTest, SameTexturedNeighboursGoOutInOneCall) {
    MakeCamera();
    // Made once outside the loop: the painter batches while the texture stays the same, and one
    // sprite per object would break the run.
    auto sprite = Solid(10, 10, Color::white);
    for (int i = 0; i < 50; ++i) AddSprite("s", sprite, Vector3(-5 + 0.2f * i, 0, 0));
    Draw();
    // The scene holds nothing but these 50 sprites, so a single run must account for the whole
    // frame.
    EXPECT_EQ(offscreen.painter()->geometryCalls(), 1);
}

// Grows a layout element in its per-frame step of one frame, as game code reacting to a tap does.
class GrowInUpdate : public Behaviour {
public:
    // Not owned; it must be set before the chosen frame arrives, as Update uses it without a
    // check.
    LayoutElement* element = nullptr;
    int frame = 0;
    void Update() override {
        // The exact match confines the change to one known frame, so the test can look at that
        // very frame.
        if (Time::frameCount() == frame) element->preferredHeightValue = 150;
    }
};

TEST_F(OffscreenTest, AChangeMadeInAHandlerIsLaidOutBeforeThatFrameDraws) {
    MakeCamera();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    // A column 300 high centred on the screen: its top is 210 pixels from the screen's top.
    GameObject* list = CreateUIObject("List", canvas->transform());
    static_cast<RectTransform*>(list->transform())->SetSizeDelta(Vector2(200, 300));
    // Without expansion the rows keep their preferred 50 pixels instead of sharing the column's
    // spare 200. Red then covers y 210 to 260 and green 260 to 310, and the probes at 235 and 285
    // are their middles.
    list->AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
    const Color colours[2] = {Color(1, 0, 0, 1), Color(0, 1, 0, 1)};
    LayoutElement* first = nullptr;
    for (const Color& colour : colours) {
        GameObject* row = CreateUIObject("Row", list->transform());
        row->AddComponent<Image>()->color = colour;
        auto* element = row->AddComponent<LayoutElement>();
        element->preferredHeightValue = 50;
        if (!first) first = element;
    }
    auto* grower = GameObject::Create("Grower")->AddComponent<GrowInUpdate>();
    grower->element = first;
    // Painting becomes part of the stepped frame. A separate paint after the step could hide a
    // layout that came too late for the frame's own drawing.
    offscreen.PaintEachFrame(true);
    StepFrames(2);
    SdlImage image = offscreen.Read();
    EXPECT_TRUE(Near(image.At(640, 235), colours[0])) << Show(image.At(640, 235));
    EXPECT_TRUE(Near(image.At(640, 285), colours[1])) << Show(image.At(640, 285));
    // The frame whose step makes the first row 150 high draws the second one below it.
    grower->frame = Time::frameCount() + 1;
    // Exactly one step, since a second would also let a layout lagging by a frame pass. Red now
    // covers y 210 to 360 and green 360 to 410, so the pixel at 285 turns from green to red and
    // 385 is the middle of green.
    StepFrames(1);
    image = offscreen.Read();
    EXPECT_TRUE(Near(image.At(640, 285), colours[0])) << Show(image.At(640, 285));
    EXPECT_TRUE(Near(image.At(640, 385), colours[1])) << Show(image.At(640, 385));
    offscreen.PaintEachFrame(false);
}

TEST_F(OffscreenTest, ASteadyPaintedFrameAllocatesNothing) {
    MakeCamera();
    auto picture = Solid(16, 16, Color(0.9f, 0.2f, 0.2f, 1));
    // Orders 0, 1 and 2 alternate, so sprites fall before, level with and after the skeletons of
    // order 1, and the merging of the two is part of what is measured.
    for (int i = 0; i < 40; ++i) AddSprite("s", picture, Vector3(-5 + 0.25f * i, -2, 0))->sortingOrder = i % 3;
    SpritePlaceholder look;
    look.color = Color(0.2f, 0.6f, 1, 1);
    look.size = Vector2(64, 64);
    look.label = "a placeholder with a long label";
    AddSprite("placeholder", Sprite::CreatePlaceholder(look), Vector3(2, 2, 0));
    for (int i = 0; i < 3; ++i) {
        GameObject* go = GameObject::Create("doctor");
        go->transform()->SetPosition(Vector3(-3 + 3.0f * i, 0, 0));
        auto* skeleton = go->AddComponent<SkeletonAnimation>();
        skeleton->SetSkeletonDataAsset(std::string(SKELETON_TESTDATA) + "/doctor.json");
        skeleton->sortingOrder = 1;
        // The looping animation keeps the skeletons moving, so the measured frames do real pose
        // work rather than repeat a still picture.
        skeleton->SetAnimation(0, "idle", true);
    }
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* label = CreateUIObject("Label", canvas->transform());
    static_cast<RectTransform*>(label->transform())->SetSizeDelta(Vector2(400, 80));
    label->AddComponent<Text>()->text = "병원 놀이";
    CreateUIObject("Panel", canvas->transform())->AddComponent<Image>();
    offscreen.PaintEachFrame(true);
    // Warm up: textures uploaded, looks drawn, lists grown to size.
    StepFrames(30);
    // Counting starts after the warm-up and covers 60 whole frames, stepping as well as painting;
    // a single allocation in any of them fails the test.
    Testing::AllocationCounter::Start();
    StepFrames(60);
    EXPECT_EQ(Testing::AllocationCounter::Stop(), 0u);
    offscreen.PaintEachFrame(false);
    // Guards against an empty success: frames that painted nothing would also allocate nothing.
    EXPECT_GT(offscreen.painter()->geometryCalls(), 0);
}

}  // namespace
}  // namespace Engine
