// Paint-to-reveal on the window pane, driven by a child's scripted strokes with the towel: what
// each stroke paints and counts, when the stroke begins, completion and its fades, the mask.
#include "stage/scratch/Scratch.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/SpriteMask.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObjects.h"
#include "modules/input/InputManager.h"
#include "stage/scratch/ScratchTest.h"

namespace {

using Engine::Color32;
using Engine::Vector2;
using StageTesting::BAND;
using StageTesting::DIRT;

// Each test gets the Glass surface already initialised, started and owned by the towel, so a
// stroke that begins on the towel paints at once. A test that needs other settings changes the
// fields and calls SketchInit and SketchStart again.
class ScratchPaintTest : public StageTesting::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        glass = Start<Scratch>("Glass");
        // Counts the stamps that changed a pixel. The counter belongs to the test, so SketchInit
        // does not reset it.
        glass->PlaySound.AddListener(Engine::Action<>(glass, [this] { ++stampSounds; }));
    }
    // Every visible pixel of the layer shows the picture's own colour.
    void ExpectOnlyPictureShown() const {
        for (const Color32& c : glass->sketchRenderer()->sprite->texture()->pixelData())
            if (c.a != 0) {
                // The assertion leaves this helper at the first wrong pixel, which keeps one bad
                // colour from being reported thousands of times; the calling test carries on.
                ASSERT_EQ(c, DIRT);
            }
    }

    Scratch* glass = nullptr;
    int stampSounds = 0;
};

TEST_F(ScratchPaintTest, InitPreparesAnEmptyLayerOfThePictureAndLeavesPaintingOffUntilStarted) {
    // SetUp has already started the surface, so this second call is what shows that preparing
    // turns painting off again.
    glass->SketchInit();
    EXPECT_FALSE(glass->isTouchEnable());
    // The picture is 100 x 100 and opaque throughout, so all 10000 pixels count.
    EXPECT_EQ(glass->whiteColorCnt(), 10000);
    EXPECT_EQ(glass->curErasedPixel(), 0);
    EXPECT_EQ(CountShown(glass, true), 0);
    Engine::SpriteRenderer* layer = glass->sketchRenderer();
    ASSERT_EQ(layer->gameObject(), glass->transform()->GetChild(0)->gameObject()) << "the first child";
    EXPECT_EQ(layer->sortingOrder, 5);
    EXPECT_EQ(layer->sprite->texture(), glass->sketchTexture2());
    EXPECT_FLOAT_EQ(layer->sprite->size().x, 1) << "100 pixels a unit";
    EXPECT_EQ(layer->sprite->normalizedPivot(), Vector2(0.5f, 0.5f));

    // The towel still marks the surface ready on this press; only the missing SketchStart keeps
    // the layer empty.
    Stroke({10.5f, 50.5f}, {89.5f, 50.5f});
    EXPECT_EQ(CountShown(glass, true), 0) << "not started";
}

TEST_F(ScratchPaintTest, EachStrokePaintsTheBrushAlongItsPathInsideThePictureOnly) {
    struct Case {
        const char* name;
        Vector2 from, to;
        int painted;
        int stamps;  // sounds: stamps that changed a pixel
    } cases[] = {
        // Stamps every 13 pixels or less, 21 wide: no gaps, columns 0 to 99.
        {"a band across the middle", {10.5f, 50.5f}, {89.5f, 50.5f}, 100 * BAND, 7},
        {"half the brush beyond the left edge", {0.5f, 20.5f}, {0.5f, 79.5f}, 11 * 80, 5},
        {"into the top right corner", {99.5f, 86.5f}, {99.5f, 99.5f}, 11 * 24, 2},
        {"shorter than the gap paints nothing", {50.5f, 50.5f}, {62.5f, 50.5f}, 0, 0},
        {"wholly outside the picture", {-30.5f, 50.5f}, {-30.5f, 80.5f}, 0, 0},
    };
    // The brush reaches 10 pixels to each side of its centre and is cut at the picture's edges.
    // From column 10 to 89 it covers columns 0 to 99. At column 0 only columns 0 to 10 remain, and
    // rows 20 to 79 widen to 10 to 89, giving 11 x 80. In the corner, columns 89 to 99 and rows 76
    // to 99 give 11 x 24. A 13-pixel move is long enough to stamp, a 12-pixel one is not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glass->SketchInit();  // a fresh picture for each stroke
        glass->SketchStart();
        stampSounds = 0;
        Stroke(c.from, c.to);
        EXPECT_EQ(CountShown(glass, true), c.painted);
        // Stamps overlap along the path, so the count matches the visible pixels only because a
        // pixel counts when it first changes.
        EXPECT_EQ(glass->curErasedPixel(), c.painted);
        EXPECT_FLOAT_EQ(glass->EraseProgress(), c.painted / 10000.0f);
        EXPECT_EQ(stampSounds, c.stamps);
        ExpectOnlyPictureShown();
        EXPECT_FALSE(glass->bTouched()) << "ended with the release";
    }
}

TEST_F(ScratchPaintTest, TheStrokeBeginsWhereTheFingerIsOneFrameAfterThePress) {
    // Each queued call takes one frame, so the single steps below stop between the press and the
    // stroke's first point.
    Headless::PressWorld(Pixel(10.5f, 50.5f));  // the towel's press marks the surface ready
    Headless::MoveWorld(Pixel(30.5f, 50.5f));   // the stroke's first point
    Headless::MoveWorld(Pixel(70.5f, 50.5f));
    Headless::ReleaseWorld(Pixel(70.5f, 50.5f));
    StepFrames(1);
    EXPECT_TRUE(glass->isTouchReady);
    EXPECT_FALSE(glass->bTouched()) << "the press is seen after the surface's step";
    StepFrames(1);
    // Beginning the stroke uses up the ready flag, although the finger is still down.
    EXPECT_FALSE(glass->isTouchReady);
    EXPECT_TRUE(glass->bTouched());
    Play();
    // Stamps from 30 to 70 only: columns 20 to 80.
    EXPECT_EQ(CountShown(glass, true), 61 * BAND);
    EXPECT_EQ(Shown(glass, 19, 50).a, 0) << "nothing from the press point";
    EXPECT_EQ(Shown(glass, 20, 50), DIRT);
    EXPECT_EQ(Shown(glass, 80, 60), DIRT);
    EXPECT_EQ(Shown(glass, 81, 50).a, 0);
}

TEST_F(ScratchPaintTest, ThePictureCompletesAtTheMoveThatBringsTheCountTo85PercentOnce) {
    struct Case {
        const char* name;
        float row;
        int count;
    } strokes[] = {
        {"rows 0 to 20", 10.5f, 2100},
        {"rows 21 to 41", 31.5f, 4200},
        {"rows 42 to 62", 52.5f, 6300},
        {"rows 63 to 83: 84 %", 73.5f, 8400},
        {"the same rows again count nothing", 73.5f, 8400},
        {"rows 84 to 99, the brush hanging over the top", 94.5f, 10000},
    };
    // The strokes build on one another without a new SketchInit. Completion needs 0.85 x 10000 =
    // 8500 pixels: four bands of 2100 stop at 8400, and the last one adds only the 16 rows still
    // unpainted, 1600 pixels, because its upper rows fall outside the picture.
    const size_t last = std::size(strokes) - 1;
    for (size_t i = 0; i < std::size(strokes); ++i) {
        const Case& s = strokes[i];
        SCOPED_TRACE(s.name);
        Headless::PressWorld(Pixel(10.5f, s.row));
        Headless::Idle(1);
        Headless::MoveWorld(Pixel(89.5f, s.row));
        // Three frames cover the press, the idle frame and the move. The release is queued only
        // afterwards, so the checks see the completion before the finger lifts.
        StepFrames(3);
        EXPECT_EQ(glass->curErasedPixel(), s.count);
        if (i < last) {
            EXPECT_TRUE(completedAt.empty());
            EXPECT_TRUE(glass->isTouchEnable());
        } else {
            EXPECT_TRUE(StageTesting::AtTimes(completedAt, {Now()})) << "raised in the frame of the move";
            EXPECT_FALSE(glass->isTouchEnable()) << "completion ends painting";
        }
        Headless::ReleaseWorld(Pixel(89.5f, s.row));
        Play();
    }
    ExpectOnlyPictureShown();

    // Painting is off: a further stroke does nothing, and nothing is raised again.
    glass->SketchStart();
    // All 10000 pixels are painted by now. This stroke shows that calling SketchStart after
    // completion, without SketchInit, does not let the event be raised a second time.
    Stroke({20.5f, 20.5f}, {80.5f, 80.5f});
    EXPECT_EQ(completedAt.size(), 1u);
}

TEST_F(ScratchPaintTest, CompletionFadesTheSuccessPicturesInThenTheOthersOut) {
    auto* sparkle = Object("Sparkle")->GetComponent<Engine::SpriteRenderer>();
    auto* smudge = Object("Smudge")->GetComponent<Engine::SpriteRenderer>();
    // One band is 2100 of 10000 pixels, or 0.21, so a single stroke now completes the picture.
    glass->eraseCompleteProgress = 0.2f;
    Stroke({10.5f, 50.5f}, {89.5f, 50.5f});
    ASSERT_EQ(completedAt.size(), 1u);
    const double done = completedAt[0];
    struct Moment {
        double after;
        float sparkle, smudge;
    } moments[] = {{0.5, 1, 1}, {0.75, 1, -1}, {1.0, 1, 0}};
    // Times run from the completion, not from the end of the stroke, which plays its release frame
    // later. The sparkle is fully shown by 0.5 s, before the smudge starts to fade, and the smudge
    // is gone at 1.0 s. A smudge of -1 means the fade is under way and only has to be below 1.
    for (const Moment& m : moments) {
        StepTo(done + m.after);
        EXPECT_NEAR(sparkle->color.a, m.sparkle, 1e-5) << m.after;
        if (m.smudge >= 0)
            EXPECT_NEAR(smudge->color.a, m.smudge, 1e-5) << m.after;
        else
            EXPECT_LT(smudge->color.a, 1) << m.after;
    }

    // Without the clearing, the pictures stay as they are.
    glass->SketchInit();
    // The SketchInit before this start also makes completion possible again, hence the second
    // entry expected in completedAt.
    glass->SketchStart();
    glass->clearWhenSusscess = false;
    // The first completion left the sparkle at 1 and the smudge at 0. Both are put back so that a
    // fade would be noticed.
    sparkle->color.a = 0;
    smudge->color.a = 1;
    Stroke({10.5f, 50.5f}, {89.5f, 50.5f});
    // Waits longer than the 1.0 s the two fades took above.
    StepTo(Now() + 1.5);
    EXPECT_EQ(completedAt.size(), 2u);
    EXPECT_FLOAT_EQ(sparkle->color.a, 0);
    EXPECT_FLOAT_EQ(smudge->color.a, 1);
}

TEST_F(ScratchPaintTest, ATapThatEndsBeforeTheStrokeBeginsLeavesNothingOpenForTheNextPress) {
    Headless::PressWorld(Pixel(50.5f, 50.5f));
    Headless::ReleaseWorld(Pixel(50.5f, 50.5f));
    Headless::Idle(2);
    // Off the towel: no tool is held.
    Headless::PressWorld(Engine::Vector3(2.5f, 0.5f, 0));
    // This slide would paint around (10, 10) if the tap had left the ready flag set or a stroke
    // open.
    Headless::MoveWorld(Pixel(10.5f, 10.5f));
    Headless::ReleaseWorld(Pixel(10.5f, 10.5f));
    Play();
    EXPECT_EQ(CountShown(glass, true), 0);
    EXPECT_FALSE(glass->bTouched());
}

TEST_F(ScratchPaintTest, NoStrokeBeginsOverTheInterfaceUntilThePointerIsClearOfIt) {
    Headless::PressWorld(Pixel(20.5f, 50.5f));
    StepFrames(1);
    ASSERT_TRUE(glass->isTouchReady);
    // A panel comes up under the held finger.
    auto* canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::Canvas>();
    Engine::GameObject* panel = Engine::CreateUIObject("Panel", canvas->transform());
    // The panel has to be large enough to lie under the finger both where it was pressed and where
    // it moves next.
    static_cast<Engine::RectTransform*>(panel->transform())->SetSizeDelta({400, 400});
    auto* image = panel->AddComponent<Engine::Image>();
    Headless::MoveWorld(Pixel(40.5f, 50.5f));
    StepFrames(3);
    EXPECT_FALSE(glass->bTouched());
    EXPECT_TRUE(glass->isTouchReady) << "tried again every frame";
    // Disabling the image alone clears the way; the finger stays down and the towel is not pressed
    // again.
    image->SetEnabled(false);
    StepFrames(1);
    EXPECT_TRUE(glass->bTouched());
    Headless::MoveWorld(Pixel(80.5f, 50.5f));
    Headless::ReleaseWorld(Pixel(80.5f, 50.5f));
    Play();
    // A stroke from column 40 to 80 covers columns 30 to 90, which is 61. Starting at the press
    // point in column 20 would give 81.
    EXPECT_EQ(CountShown(glass, true), 61 * BAND) << "from where the finger was when it began";
}

TEST_F(ScratchPaintTest, WhileTheInputIsPausedNoStrokeCanBegin) {
    auto* input = Tovix::Module::Input::InputManager::Instance();
    // Set by hand in place of a press on the towel. Unlike a panel in the way, which leaves the
    // flag waiting, the pause drops it.
    glass->isTouchReady = true;
    input->Pause = true;
    StepFrames(1);
    EXPECT_FALSE(glass->isTouchReady);
    // Input has to run again before the slide, or the slide would show nothing about the dropped
    // flag.
    input->Pause = false;
    // A finger comes down beside the towel and slides over the pane.
    Headless::PressWorld(Engine::Vector3(2.5f, 0.5f, 0));
    Headless::MoveWorld(Pixel(10.5f, 50.5f));
    Headless::MoveWorld(Pixel(89.5f, 50.5f));
    Headless::ReleaseWorld(Pixel(89.5f, 50.5f));
    Play();
    EXPECT_FALSE(glass->bTouched());
    EXPECT_EQ(CountShown(glass, true), 0);
}

TEST_F(ScratchPaintTest, WithABrushObjectTheStrokeFollowsTheToolsTipNotTheFinger) {
    glass->brushPosition = Object("Towel")->transform()->Find("Tip");
    // The towel slides only up and down.
    towel->useDrag = true;
    towel->allowXAxis = false;
    towel->transform()->SetPosition(Pixel(50.5f, 10.5f));
    Headless::PressWorld(Pixel(50.5f, 10.5f));
    Headless::Idle(1);
    // The finger crosses the pane sideways while the towel may not follow, so painting by the
    // finger would show up here.
    Headless::MoveWorld(Pixel(90.5f, 10.5f));
    Headless::MoveWorld(Pixel(10.5f, 10.5f));
    Play();
    EXPECT_EQ(CountShown(glass, true), 0) << "the finger moved, the tip did not";
    Headless::MoveWorld(Pixel(10.5f, 40.5f));
    // The towel is moved by the input step, after the surface's: its tip is followed a frame later.
    Headless::Idle(1);
    // Released only after the idle frame, so the stroke is still open when the surface sees the
    // tip's new place.
    Headless::ReleaseWorld(Pixel(10.5f, 40.5f));
    Play();
    // The tip went from row 10 to 40 in column 50.
    EXPECT_EQ(CountShown(glass, true), BAND * 51);
    // The tip in column 50 paints columns 40 to 60 and rows 0 to 50. Column 40 is the band's edge,
    // while column 15 would be painted if the stroke had followed the finger in column 10.
    EXPECT_EQ(Shown(glass, 40, 25), DIRT);
    EXPECT_EQ(Shown(glass, 15, 25).a, 0);
}

TEST_F(ScratchPaintTest, TheLayerCanShapeWhereTheCleanPaneShows) {
    Engine::GameObject* layer = glass->transform()->GetChild(0)->gameObject();
    // The mask goes on the object that already holds the layer's renderer. That renderer is
    // switched off, so the painted pixels shape the mask without being drawn themselves.
    glass->SetMask();
    auto* mask = layer->GetComponent<Engine::SpriteMask>();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->sprite->texture(), glass->sketchTexture2()) << "painting reshapes the mask";
    EXPECT_FALSE(layer->GetComponent<Engine::SpriteRenderer>()->enabled());
}

TEST_F(ScratchPaintTest, OffTheCountingModeOnlyThePicturesClearAreaPaints) {
    // A picture whose left half is clear.
    auto picture = Engine::Texture2D::Create(100, 100);
    std::vector<Color32> pixels(10000, DIRT);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 50; ++x) pixels[static_cast<size_t>(y) * 100 + x] = Color32(0, 0, 0, 0);
    picture->SetPixels32(pixels);
    picture->Apply();
    // Picture and mode are set before SketchInit because the pixels are read, and the countable
    // ones counted, there.
    glass->sketchTexture = picture;
    glass->isScratch = false;
    glass->SketchInit();
    glass->SketchStart();
    EXPECT_EQ(glass->whiteColorCnt(), 5000);
    Stroke({10.5f, 50.5f}, {89.5f, 50.5f});
    // The brush sweeps columns 0 to 99, but only the clear columns 0 to 49 take paint: 50 x 21 =
    // 1050 pixels, or 0.21 of the 5000 that count.
    EXPECT_EQ(CountShown(glass, true), 50 * BAND);
    EXPECT_EQ(Shown(glass, 70, 50).a, 0) << "the opaque half stays unpainted";
    EXPECT_FLOAT_EQ(glass->EraseProgress(), 50 * BAND / 5000.0f);
}

TEST_F(ScratchPaintTest, ASurfaceWithoutPictureOrBrushSaysSoAndNeverPaints) {
    glass->brushTexture = nullptr;
    glass->SketchInit();
    glass->SketchStart();
    EXPECT_FALSE(glass->isTouchEnable());
    // One error for the two calls together: SketchStart leaves painting off without reporting the
    // missing brush again.
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 1);
    Stroke({10.5f, 50.5f}, {89.5f, 50.5f});
    EXPECT_EQ(glass->curErasedPixel(), 0);
    EXPECT_EQ(CountShown(glass, true), 0);
}

}  // namespace
