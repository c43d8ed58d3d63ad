// Wiping the dirt off the pane: the towel clears the picture's pixels, and once enough is gone
// the rest fades away and the completion follows after the clearing time.
#include "stage/scratch/ScratchRemove.h"

#include <gtest/gtest.h>

#include <vector>

#include "stage/scratch/ScratchTest.h"

namespace {

using Engine::Color32;
using StageTesting::BAND;
using StageTesting::DIRT;

// Each test starts with the dirt pane shown in place of the glass, and with its wiping component
// started.
class ScratchRemoveTest : public StageTesting::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        Object("Glass")->SetActive(false);
        Object("Dirt")->SetActive(true);
        dirt = Start<ScratchRemove>("Dirt");
    }
    ScratchRemove* dirt = nullptr;
};

TEST_F(ScratchRemoveTest, TheLayerStartsAsThePictureAndTheBrushClearsItsAlphaOnce) {
    ASSERT_NE(dirt->sketchRenderer(), nullptr);
    EXPECT_EQ(dirt->sketchRenderer()->gameObject()->transform()->parent(), dirt->transform()) << "made as its child";
    EXPECT_EQ(CountShown(dirt, true), 10000);
    EXPECT_EQ(Shown(dirt, 0, 0), DIRT);

    Stroke({10.5f, 50.5f}, {89.5f, 50.5f});
    // The stroke runs from x 10.5 to 89.5, yet 100 columns are expected: the brush reaches past
    // both ends of its path.
    EXPECT_EQ(CountShown(dirt, false), 100 * BAND);
    EXPECT_EQ(dirt->curErasedPixel(), 100 * BAND);
    const Color32 wiped = Shown(dirt, 50, 50);
    EXPECT_EQ(wiped, Color32(DIRT.r, DIRT.g, DIRT.b, 0)) << "only the alpha goes";
    // This pixel lies 11 rows below the stroke's row, just outside the brush.
    EXPECT_EQ(Shown(dirt, 50, 39), DIRT);

    // The same path again finds alpha 0 everywhere, so StampPixel refuses each pixel and the count
    // stands still.
    Stroke({10.5f, 50.5f}, {89.5f, 50.5f});
    EXPECT_EQ(dirt->curErasedPixel(), 100 * BAND) << "wiped pixels count once";
}

TEST_F(ScratchRemoveTest, DoneTheRestFadesAwayAndTheCompletionComesAfterTheClearingTime) {
    auto* sparkle = Object("Sparkle")->GetComponent<Engine::SpriteRenderer>();
    auto* smudge = Object("Smudge")->GetComponent<Engine::SpriteRenderer>();
    // Starts invisible, so that a wrongly started fade-in would show up as alpha above 0.
    smudge->color.a = 0;
    // The mark is 0.2 of 10000 pixels, which is 2000, low enough for the single stroke below to
    // pass it.
    dirt->eraseCompleteProgress = 0.2f;
    Stroke({10.5f, 50.5f}, {89.5f, 50.5f});
    const double done = Now() - 1 * StageTesting::FRAME;  // the move was one frame before the release
    EXPECT_FALSE(dirt->isTouchEnable()) << "painting ends at once while clearing";
    StepTo(done + 0.5);
    EXPECT_FLOAT_EQ(sparkle->color.a, 1);
    EXPECT_FLOAT_EQ(smudge->color.a, 0) << "only the first success picture";
    // A linear fade would stand at 0.5 here. The expected 0.25 is (1 - 0.5) squared, a fade that
    // is fast at first and slows towards its end.
    StepTo(done + 0.75);
    EXPECT_NEAR(dirt->sketchRenderer()->color.a, 0.25f, 0.02f) << "half way through 1.5 s";
    EXPECT_TRUE(completedAt.empty());
    StepTo(done + 1.5);
    EXPECT_FLOAT_EQ(dirt->sketchRenderer()->color.a, 0);
    EXPECT_TRUE(StageTesting::AtTimes(completedAt, {done + 1.5}));
}

TEST_F(ScratchRemoveTest, WithoutClearingTheChildWipesOnUntilTheCompletionWhichComesOnce) {
    dirt->clearWhenSusscess = false;
    dirt->eraseCompleteProgress = 0.2f;
    Stroke({10.5f, 50.5f}, {89.5f, 50.5f});
    EXPECT_TRUE(dirt->isTouchEnable());
    // Thirty rows below the first stroke, so the two bands do not overlap and their counts simply
    // add up. The mark is already passed, which tries the guard against a second completion.
    Stroke({10.5f, 20.5f}, {89.5f, 20.5f});
    EXPECT_EQ(dirt->curErasedPixel(), 2 * 100 * BAND) << "still wiping";
    StepTo(Now() + 1.5);
    EXPECT_EQ(completedAt.size(), 1u) << "one completion, though a later move was past the mark too";
    EXPECT_FALSE(dirt->isTouchEnable());
    // Nothing faded the layer, since clearWhenSusscess is off.
    EXPECT_FLOAT_EQ(dirt->sketchRenderer()->color.a, 1);
}

TEST_F(ScratchRemoveTest, ClearingOnRequestStopsPaintingAndFadesTheLayerOut) {
    dirt->SketchClear(2);
    EXPECT_FALSE(dirt->isTouchEnable());
    StepTo(2);
    EXPECT_FLOAT_EQ(dirt->sketchRenderer()->color.a, 0);
    // SketchClear turned touch off and nothing turned it on again, so this stroke must leave the
    // count at 0.
    Stroke({10.5f, 50.5f}, {89.5f, 50.5f});
    EXPECT_EQ(dirt->curErasedPixel(), 0);
}

}  // namespace
