/*
 * Steps a small UI scene one frame at a time and checks what the layout and draw passes left
 * behind: canvas scale, rectangle sizes, world positions, pointer hits and draw order. Each test
 * builds its canvases with the shared fixture helpers, changes fields directly, and then calls
 * StepFrames, because scale and layout take effect in a frame's pass and not at the assignment.
 * Expected numbers follow from a 1280 x 720 design and a camera that shows 7.2 units of height.
 * The last test counts heap allocations over many unchanging frames, after a warm-up.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/InputBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModel.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/AllocationCounter.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/OverlayDrawList.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRunCache.h"
#include "engine/ui/UITestSupport.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine {
namespace {

using namespace Testing;

class CanvasTest : public UITest {
protected:
    // The game's canvases: a 1280 x 720 design scaled with the screen.
    static CanvasScaler* ScaleWith(Canvas* canvas, float match) {
        // The scaler takes effect in the next layout pass, so a test must step a frame before it
        // reads the canvas's scale or size.
        auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = EScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = Vector2(1280, 720);
        scaler->matchWidthOrHeight = match;
        return scaler;
    }
    static RectTransform* Corner(Canvas* canvas) {
        // A badge pinned 60 and 40 design pixels in from the top right corner.
        auto* rt =
            static_cast<RectTransform*>(MakeRect("badge", canvas->transform(), {-60, -40}, {100, 50})->transform());
        // Both anchors sit on the parent's top right corner, so the badge keeps its size and its
        // distance from that corner whatever size the canvas takes.
        rt->SetAnchorMin(Vector2(1, 1));
        rt->SetAnchorMax(Vector2(1, 1));
        // Set again after the anchors, because an anchored position is measured from them: only
        // now do -60 and -40 count from the corner.
        rt->SetAnchoredPosition(Vector2(-60, -40));
        return rt;
    }
    static Camera* MakeCamera(const std::string& name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* cam = go->AddComponent<Camera>();
        // Half the visible height: the camera shows 7.2 units, so a 720 pixel high screen has 100
        // pixels to a unit.
        cam->orthographicSize = 3.6f;
        return cam;
    }
};

// One screen and the result it must give: canvasSize is in design units and scale in screen pixels
// per design unit, so canvasSize times scale gives back the screen's width and height.
struct ScreenCase {
    const char* name;
    int width, height;
    float match;
    Vector2 canvasSize;
    float scale;
    // GoogleTest prints a parameter through PrintTo, so a failing case is reported by its name.
    friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
};

// The matched side keeps its design length and the other follows from the scale. For 1024 x 768
// matching width the scale is 1024 / 1280 = 0.8 and the height 768 / 0.8 = 960; matching height it
// is 768 / 720, about 1.067, and the width 1024 / 1.067 = 960. At 16:9 both matches agree on 1.5.
const ScreenCase SCREENS[] = {
    {"4:3 matching width", 1024, 768, 0, {1280, 960}, 0.8f},
    {"4:3 matching height", 1024, 768, 1, {960, 720}, 768.0f / 720.0f},
    {"16:9 matching width", 1920, 1080, 0, {1280, 720}, 1.5f},
    {"16:9 matching height", 1920, 1080, 1, {1280, 720}, 1.5f},
    {"19.5:9 matching width", 2340, 1080, 0, {1280, 1080 / (2340.0f / 1280.0f)}, 2340.0f / 1280.0f},
    {"19.5:9 matching height", 2340, 1080, 1, {1560, 720}, 1.5f},
};

// Adds the table's parameter to the canvas fixture, so the parameterized test can use the same
// helpers as the others.
class ScreenSizes : public CanvasTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenSizes, TheScalerFitsTheDesignAndCornersStayPinned) {
    const ScreenCase& c = GetParam();
    // The screen size has to be in place before the frame is stepped, since that frame's pass
    // derives the scale from it.
    Screen::SetSize(c.width, c.height);
    Canvas* canvas = MakeCanvas("canvas");
    ScaleWith(canvas, c.match);
    RectTransform* badge = Corner(canvas);
    auto* centre =
        static_cast<RectTransform*>(MakeRect("centre", canvas->transform(), {0, 0}, {200, 100})->transform());
    // One frame is enough: the pass runs the scalers before the layouts, so the rectangles are
    // already computed with the new scale.
    StepFrames(1);

    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4);
    EXPECT_NEAR(canvas->rectTransform()->rect().width, c.canvasSize.x, 1e-2);
    EXPECT_NEAR(canvas->rectTransform()->rect().height, c.canvasSize.y, 1e-2);
    // On an overlay canvas world units are screen pixels.
    const Vector3 b = badge->position();
    // The inset grows with the scale: at 0.8 on a 1024 x 768 screen the badge stands at 1024 - 48
    // = 976 and 768 - 32 = 736.
    EXPECT_NEAR(b.x, static_cast<float>(c.width) - 60 * c.scale, 1e-2);
    EXPECT_NEAR(b.y, static_cast<float>(c.height) - 40 * c.scale, 1e-2);
    const auto corners = badge->GetWorldCorners();
    // Corners 0 and 2 are opposite each other, so their difference in x is the badge's full width
    // on screen, 80 pixels at scale 0.8.
    EXPECT_NEAR(corners[2].x - corners[0].x, 100 * c.scale, 1e-2);
    EXPECT_NEAR(centre->position().x, c.width / 2.0f, 1e-2);
    EXPECT_NEAR(centre->position().y, c.height / 2.0f, 1e-2);
}

// A TEST_P has no cases of its own; this line creates one test per row of the table, so a new row
// is picked up without further changes.
INSTANTIATE_TEST_SUITE_P(Cases, ScreenSizes, ::testing::ValuesIn(SCREENS));

TEST_F(CanvasTest, TheScaleIsWrittenEveryFrame) {
    Screen::SetSize(1920, 1080);
    Canvas* canvas = MakeCanvas("canvas");
    CanvasScaler* scaler = ScaleWith(canvas, 1);
    StepFrames(1);
    EXPECT_NEAR(canvas->scaleFactor(), 1.5f, 1e-4);
    // The screen turns 4:3 and the game switches the scaler to match the width.
    Screen::SetSize(1024, 768);
    // Only the field is written and nothing is notified. The new match counts because each layout
    // pass calls Handle on the root canvas's active scaler, whether or not anything changed.
    scaler->matchWidthOrHeight = 0;
    StepFrames(1);
    EXPECT_NEAR(canvas->scaleFactor(), 0.8f, 1e-4);
    EXPECT_NEAR(canvas->rectTransform()->rect().height, 960, 1e-2);
}

TEST_F(CanvasTest, ACameraCanvasCoversItsCameraAndFollowsAReassignedOne) {
    // Both cameras stand at z = -10, and a plane distance of 10 puts the canvas at z = 0, which
    // the z check below relies on.
    Camera* first = MakeCamera("first", Vector3(0, 0, -10));
    Camera* second = MakeCamera("second", Vector3(100, 0, -10));
    Canvas* canvas = MakeCanvas("canvas");
    canvas->renderMode = ERenderMode::ScreenSpaceCamera;
    canvas->planeDistance = 10;
    canvas->worldCamera = first;
    ScaleWith(canvas, 1);
    RectTransform* badge = Corner(canvas);
    StepFrames(1);
    // 720 pixels show 7.2 units: one design pixel is a hundredth of a unit.
    EXPECT_NEAR(badge->position().x, 6.4f - 0.6f, 1e-4);
    EXPECT_NEAR(badge->position().y, 3.6f - 0.4f, 1e-4);
    EXPECT_NEAR(badge->position().z, 0, 1e-4);
    EXPECT_NEAR(canvas->rectTransform()->rect().width, 1280, 1e-2);

    // Reassigning the field must be enough: the next pass moves the canvas in front of the second
    // camera, and the badge goes from x = 5.8 to 105.8.
    canvas->worldCamera = second;
    StepFrames(1);
    EXPECT_NEAR(badge->position().x, 100 + 6.4f - 0.6f, 1e-4);
}

TEST_F(CanvasTest, ARectanglesScreenPointLeadsBackToItsWorldPoint) {
    // The camera is off the origin on purpose, so a conversion that ignored its position would
    // fail the checks below.
    Camera* cam = MakeCamera("cam", Vector3(2, 1, -10));
    Canvas* canvas = MakeCanvas("canvas");
    canvas->renderMode = ERenderMode::ScreenSpaceCamera;
    canvas->planeDistance = 10;
    canvas->worldCamera = cam;
    RectTransform* badge = Corner(canvas);
    StepFrames(1);
    // There is no scaler here, so the badge's insets are plain pixels on the 1280 x 720 screen:
    // the point is (1220, 680).
    const Vector2 screen = RectTransformUtility::WorldToScreenPoint(cam, badge->position());
    EXPECT_NEAR(screen.x, 1280 - 60, 1e-2);
    EXPECT_NEAR(screen.y, 720 - 40, 1e-2);
    Vector3 back;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(badge, screen, cam, back));
    EXPECT_NEAR(back.x, badge->position().x, 1e-4);
    EXPECT_NEAR(back.y, badge->position().y, 1e-4);
    EXPECT_NEAR(back.z, badge->position().z, 1e-4);
}

TEST_F(CanvasTest, AWorldCanvasIsHitThroughTheMainCamera) {
    Camera* cam = MakeCamera("cam", Vector3(0, 0, -10));
    // The canvas gets no worldCamera, so the raycast has to find this camera through its tag.
    cam->gameObject()->tag = Camera::MAIN_CAMERA_TAG;
    Canvas* canvas = MakeCanvas("sign");
    canvas->renderMode = ERenderMode::WorldSpace;
    // A 200 x 100 sign at a hundredth of a unit per canvas unit, 2 units right of the centre.
    RectTransform* rt = canvas->rectTransform();
    rt->SetSizeDelta(Vector2(200, 100));
    rt->SetLocalScale(Vector3(0.01f, 0.01f, 1));
    rt->SetPosition(Vector3(2, 0, 0));
    MakeImage("board", canvas->transform(), {0, 0}, {200, 100});
    StepFrames(1);
    EXPECT_EQ(rt->rect().size(), Vector2(200, 100)) << "a world canvas keeps the size it was given";
    // 2 units right of the centre is 200 pixels right at 100 pixels a unit.
    EXPECT_TRUE(GraphicRaycaster::RaycastTopmost(Vector2(640 + 200, 360)).isValid());
    // The sign is 200 * 0.01 = 2 units wide and spans x = 1 to 3, or pixels 740 to 940, so the
    // screen's centre at 640 misses it.
    EXPECT_FALSE(GraphicRaycaster::RaycastTopmost(Vector2(640, 360)).isValid());
}

// The placeholder looks the overlay list draws, in order: which picture came out when.
std::vector<std::string> DrawnLabels() {
    // Items without a placeholder are skipped, so the result lists only labelled pictures.
    std::vector<std::string> out;
    const DrawList& list = OverlayDrawList::Current();
    for (const DrawItem& item : list.items)
        if (item.placeholder) out.push_back(item.placeholder->label);
    return out;
}

// The name serves as object name and label alike, so a test can recognize the picture in the draw
// list. All of them have the same place and size, which leaves order as the only difference.
Image* Labelled(const std::string& name, Transform* parent) {
    Image* img = MakeImage(name, parent, {0, 0}, {50, 50});
    SpritePlaceholder look;
    look.label = name;
    img->sprite = Sprite::CreatePlaceholder(look);
    return img;
}

TEST_F(CanvasTest, CanvasesDrawBySortingOrderAndChildrenBySiblingOrder) {
    Canvas* front = MakeCanvas("front", 5);
    Canvas* back = MakeCanvas("back", -1);
    Labelled("front.a", front->transform());
    Image* b = Labelled("front.b", front->transform());
    Labelled("back.a", back->transform());
    Image* hidden = Labelled("back.hidden", back->transform());
    // A disabled image must be left out of the list altogether, not merely drawn somewhere else.
    hidden->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(DrawnLabels(), (std::vector<std::string>{"back.a", "front.a", "front.b"}));

    // Both orders change at once: front.b moves ahead of its sibling, and front drops to -5, below
    // back's -1, so its whole canvas now comes first.
    b->transform()->SetAsFirstSibling();
    front->sortingOrder = -5;
    StepFrames(1);
    EXPECT_EQ(DrawnLabels(), (std::vector<std::string>{"front.b", "front.a", "back.a"}));
}

TEST_F(CanvasTest, ACameraCanvasSortsWithTheSceneByItsSortingOrder) {
    Camera* cam = MakeCamera("cam", Vector3(0, 0, -10));
    cam->gameObject()->tag = Camera::MAIN_CAMERA_TAG;
    auto* sprite = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite::CreatePlaceholder(SpritePlaceholder{});
    sprite->sortingOrder = 5;
    Canvas* canvas = MakeCanvas("canvas", 10);
    canvas->renderMode = ERenderMode::ScreenSpaceCamera;
    canvas->planeDistance = 10;
    canvas->worldCamera = cam;
    Labelled("panel", canvas->transform());

    // Lists the renderer behind each item of the scene's render model. A canvas appears there as a
    // renderer itself, which lets it be compared with the sprite.
    auto order = [] {
        std::vector<const Renderer*> out;
        for (const DrawItem& item : RenderModel::Current().items) out.push_back(item.renderer);
        return out;
    };
    StepFrames(1);
    EXPECT_EQ(order(), (std::vector<const Renderer*>{sprite, canvas}));
    EXPECT_TRUE(DrawnLabels().empty()) << "a camera canvas is not an overlay";
    // Canvas order 0 is now below the sprite's 5, where 10 was above it, so the two swap places.
    canvas->sortingOrder = 0;
    StepFrames(1);
    EXPECT_EQ(order(), (std::vector<const Renderer*>{canvas, sprite}));
}

// Every frame samples input, hit-tests the pointer, lays out, and draws each text run from its
// cached picture; a screen where nothing changes must do all that without touching the heap.
TEST_F(CanvasTest, SteadyFramesOfAScreenAllocateNothing) {
    MakeEventSystem();
    Canvas* canvas = MakeCanvas("canvas");
    ScaleWith(canvas, 0.5f);
    Canvas* popup = MakeCanvas("popup", 10);
    ScaleWith(popup, 0.5f);
    // Stands to the right of the pointer's position, so the popup is drawn on top without hiding
    // the rows from the hit test.
    MakeImage("dim", popup->transform(), {400, 0}, {200, 200});
    Image* view = MakeImage("view", canvas->transform(), {0, 0}, {400, 300});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    GameObject* content = MakeRect("content", view->transform(), {0, 0}, {400, 600});
    content->AddComponent<VerticalLayoutGroup>();
    scroll->content = static_cast<RectTransform*>(content->transform());
    for (int i = 0; i < 6; ++i) {
        Image* row = MakeImage("row" + std::to_string(i), content->transform(), {0, 0}, {400, 100});
        row->gameObject()->AddComponent<Button>();
        auto* label = MakeRect("label", row->transform(), {0, 0}, {300, 40})->AddComponent<Text>();
        label->text = "Stage <b>" + std::to_string(i + 1) + "</b>\n<color=#ff0000ff>new</color>";
        // The fitter makes each label's width depend on its text, so text measuring and size
        // fitting are part of the screen under test.
        label->gameObject()->AddComponent<ContentSizeFitter>()->horizontalFit = EFitMode::PreferredSize;
    }
    const Vector2 overRow(640, 400);
    InputBackend::MouseMove(overRow);
    // Warm-up: the first frames fill the text cache and grow the lists that later passes reuse,
    // and those allocations must not be counted.
    StepFrames(10);
    // This check and the next one guard the result: a count of zero would mean nothing if no text
    // were drawn or the pointer hit nothing.
    ASSERT_GT(TextRunCache::size(), 0) << "the labels are drawn";
    ASSERT_NE(GraphicRaycaster::RaycastTopmost(overRow).gameObject.Get(), nullptr);

    AllocationCounter::Start();
    // The text cache is trimmed on every 60th frame, so 120 frames in a row take in trimming as
    // well as ordinary frames.
    for (int i = 0; i < 120; ++i) {
        InputBackend::MouseMove(overRow + Vector2(static_cast<float>(i % 2), 0));  // a resting hand
        StepFrames(1);
    }
    EXPECT_EQ(AllocationCounter::Stop(), 0u);
}

}  // namespace
}  // namespace Engine
