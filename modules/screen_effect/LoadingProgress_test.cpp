/*
 * Checks the flip-book's timing, the sliding bar, and showing and hiding the loading overlay
 * through ScreenExtension. Times are counted in frames, 60 to the second, so at a frame rate of 10
 * a tick comes every 6 frames. The first test builds its own overlay with three sprites; the
 * others use the one reached through Manager().
 */
#include "modules/screen_effect/LoadingProgress.h"

#include <functional>
#include <ostream>

#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIObjects.h"
#include "modules/screen_effect/ScreenEffectTest.h"

namespace Tovix::Module::ScreenEffect::Testing {
namespace {

// The Korean text says that LoadingProgress is already active, the next one that it is already
// inactive. The tests look both up in the log, so they must match what is logged.
constexpr const char* ALREADY_SHOWN = "이미 LoadingProgress가 활성화 되어 있습니다.";
constexpr const char* ALREADY_HIDDEN = "이미 LoadingProgress가 비활성화 되어 있습니다.";

class LoadingProgressTest : public ScreenEffectTest {
protected:
    LoadingProgress* overlay() { return Manager()->LoadingProgress(); }
    bool Shown() { return overlay()->gameObject()->activeSelf(); }
};

struct Checkpoint {
    int frames;  // since the start
    int frame;   // the picture shown then
};

TEST_F(LoadingProgressTest, FramesStepAtTheFrameRateAndTheFirstOneStaysForTwoTicks) {
    Engine::GameObject* go = Engine::CreateUIObject("Progress");
    // Inactive until the sprites are in, because Awake counts them when the object comes alive.
    go->SetActive(false);
    Engine::Image* picture = Engine::CreateUIObject("Picture", go->transform())->AddComponent<Engine::Image>();
    auto* progress = go->AddComponent<LoadingProgress>();
    progress->animationSprites = Frames(3);
    progress->animationImage = picture;
    go->SetActive(true);

    progress->Reset();
    EXPECT_EQ(FrameShown(progress->animationSprites, picture), 0);
    progress->StartAnimation(10.0f, 0.05f, false);
    // The ticks at 6, 12, 18, 24 and 30 frames show pictures 0, 1, 2, 0 and 1. Reset has already
    // shown picture 0, so the first tick changes nothing and it stays until frame 12.
    const Checkpoint checkpoints[] = {{5, 0}, {6, 0}, {11, 0}, {12, 1}, {17, 1}, {18, 2}, {24, 0}, {30, 1}};
    int stepped = 0;
    for (const Checkpoint& c : checkpoints) {
        StepFrames(c.frames - stepped);
        stepped = c.frames;
        EXPECT_EQ(FrameShown(progress->animationSprites, picture), c.frame) << "after " << c.frames << " frames";
    }
    progress->StopAnimation();
    // Two more ticks would have shown pictures 2 and 0.
    StepFrames(12);
    EXPECT_EQ(FrameShown(progress->animationSprites, picture), 1) << "stopped";
}

TEST_F(LoadingProgressTest, ShownWithoutAutoSlidingTheBarStaysWhereTheCallerPutsIt) {
    overlay()->slider->SetValue(0.7f);  // left over from an earlier load
    Engine::Slider* bar = Effects()->ShowLoadingProgress(false, 10.0f, 0.05f);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar, overlay()->slider.Get());
    EXPECT_EQ(bar->value(), 0.0f);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(TouchesBlocked());
    bar->SetValue(0.3f);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(bar->value(), 0.3f);
}

TEST_F(LoadingProgressTest, WithAutoSlidingTheBarWrapsToZeroAfterTwoSeconds) {
    Engine::Slider* bar = Effects()->ShowLoadingProgress(true, 10.0f, 0.05f);
    ASSERT_NE(bar, nullptr);
    struct Sample {
        int frames;
        float value;
    };
    // Each tick adds 0.05, so ten make 0.5 and nineteen 0.95. The twentieth, at frame 120, reaches
    // 1 and puts the bar back to 0 in the same tick. The samples at 5 and 119 frames lie just
    // before a tick.
    const Sample samples[] = {{5, 0.0f}, {6, 0.05f}, {60, 0.5f}, {114, 0.95f}, {119, 0.95f}, {120, 0.0f}, {126, 0.05f}};
    int stepped = 0;
    for (const Sample& s : samples) {
        StepFrames(s.frames - stepped);
        stepped = s.frames;
        EXPECT_NEAR(bar->value(), s.value, 1e-4) << "after " << s.frames << " frames";
    }
}

TEST_F(LoadingProgressTest, ASecondShowWarnsReturnsNothingAndKeepsTheFirstAfterLoadAction) {
    int first = 0;
    int second = 0;
    ASSERT_NE(Effects()->ShowLoadingProgress(false, 10.0f, 0.05f, Counter(first)), nullptr);
    overlay()->slider->SetValue(0.4f);
    EXPECT_EQ(Effects()->ShowLoadingProgress(true, 10.0f, 0.05f, Counter(second)), nullptr);
    EXPECT_TRUE(Logged(ALREADY_SHOWN));
    // Long enough for ten ticks, which would have moved a sliding bar by 0.5.
    StepSeconds(1);
    EXPECT_FLOAT_EQ(overlay()->slider->value(), 0.4f) << "neither reset nor sliding";
    // The scene load runs the after-load action, and only the one from the accepted show may fire.
    Engine::SceneManager::LoadScene("Lobby");
    StepFrames(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

struct HideCase {
    const char* name;
    std::function<void(ScreenExtension*)> hide;
    int framesUntilHidden;
    friend void PrintTo(const HideCase& c, std::ostream* os) { *os << c.name; }
};

// Without an argument the overlay goes within the call. A delay of 0 still waits for the next
// frame, and 1.5 s is 1.5 * 60 = 90 frames.
const HideCase HIDES[] = {
    {"at once", [](ScreenExtension* e) { e->HideLoadingProgress(); }, 0},
    {"with no delay", [](ScreenExtension* e) { e->HideLoadingProgress(0.0f); }, 1},
    {"after 1.5 s", [](ScreenExtension* e) { e->HideLoadingProgress(1.5f); }, 90},
};

class LoadingProgressHide : public LoadingProgressTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(LoadingProgressHide, TouchesStayBlockedUntilTheOverlayGoes) {
    const HideCase& c = GetParam();
    Engine::Slider* bar = Effects()->ShowLoadingProgress(true, 10.0f, 0.05f);
    c.hide(Effects());
    if (c.framesUntilHidden > 0) {
        // Stops one frame short, to catch an overlay that goes too early.
        StepFrames(c.framesUntilHidden - 1);
        EXPECT_TRUE(Shown());
        EXPECT_TRUE(TouchesBlocked());
        StepFrames(1);
    }
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(SceneButtonTouchable());
    const float stopped = bar->value();
    overlay()->gameObject()->SetActive(true);  // shown by hand: nothing runs any more
    StepSeconds(1);
    EXPECT_EQ(bar->value(), stopped);
}

INSTANTIATE_TEST_SUITE_P(Hides, LoadingProgressHide, ::testing::ValuesIn(HIDES),
                         [](const auto& info) { return TestName(info.param.name); });

TEST_F(LoadingProgressTest, HidingWhileHiddenOnlyWarns) {
    // Puts the blocker up by hand, so a refused hide that still let touches through would be
    // noticed.
    Manager()->SetTouchable(true);
    Effects()->HideLoadingProgress(0.0f);
    EXPECT_TRUE(Logged(ALREADY_HIDDEN));
    StepFrames(2);
    EXPECT_TRUE(TouchesBlocked()) << "the blocker is left as it was";
    EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace Tovix::Module::ScreenEffect::Testing
