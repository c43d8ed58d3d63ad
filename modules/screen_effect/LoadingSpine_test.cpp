/*
 * Drives the loading character through the show and hide calls of Effects(), stepping frames at 60
 * a second and checking the current animation, the callbacks and the playing flags. The tests
 * follow one cycle: open, wait, close, and only then is a new show accepted. LoadingSpineHide
 * repeats the hide with several delays to pin the frames in which the close begins and ends.
 */
#include "modules/screen_effect/LoadingSpine.h"

#include <ostream>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "modules/screen_effect/ScreenEffectTest.h"

namespace Tovix::Module::ScreenEffect::Testing {
namespace {

constexpr const char* ALREADY_PLAYING = "이미 LoadingSpine은 애니메이션 출력중입니다.";
// The placeholder character's animations.
constexpr int OPEN_FRAMES = 36;   // 0.6 s
constexpr int CLOSE_FRAMES = 30;  // 0.5 s

class LoadingSpineTest : public ScreenEffectTest {
protected:
    LoadingSpine* overlay() { return Manager()->LoadingSpine(); }
    std::string Playing() { return std::string(overlay()->skeletonGraphic()->CurrentAnimationName(0)); }
};

TEST_F(LoadingSpineTest, TheCharacterIsOursAndReadsWithoutFaults) {
    Engine::SkeletonGraphic* skeleton = overlay()->skeletonGraphic();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_TRUE(skeleton->valid());
    EXPECT_FLOAT_EQ(skeleton->GetAnimationDuration(LoadingSpine::OPEN_ANIMATION), OPEN_FRAMES / 60.0f);
    EXPECT_FLOAT_EQ(skeleton->GetAnimationDuration(LoadingSpine::CLOSE_ANIMATION), CLOSE_FRAMES / 60.0f);
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 0) << Errors();
    EXPECT_EQ(CountLogged(Engine::ELogType::Warning), 0);
}

TEST_F(LoadingSpineTest, ShowPlaysOpenWithTouchesFreeAndCallsBackWhenItEnds) {
    // Raised first, so free touches further down are the show's doing and not the starting state.
    Manager()->SetTouchable(true);
    int opened = 0;
    Effects()->ShowLoadingSpine(Counter(opened));
    EXPECT_TRUE(overlay()->gameObject()->activeSelf());
    EXPECT_FALSE(TouchesBlocked()) << "the character leaves touches free";
    EXPECT_EQ(Playing(), "open");
    EXPECT_TRUE(overlay()->IsPlaying());
    EXPECT_TRUE(Effects()->isSpinePlaying());

    // Frame 35 must not report the end yet and frame 36 must, which fixes the callback to the
    // exact frame.
    StepFrames(OPEN_FRAMES - 1);
    EXPECT_EQ(opened, 0);
    StepFrames(1);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(overlay()->IsPlaying());
    EXPECT_TRUE(Effects()->isSpinePlaying()) << "playing until its close has ended";
    StepSeconds(1);
    EXPECT_EQ(opened, 1);
}

TEST_F(LoadingSpineTest, ASecondShowIsRefusedUntilTheCloseHasEnded) {
    int opened = 0;
    int closed = 0;
    Effects()->ShowLoadingSpine(Counter(opened));
    // Longer than the 0.6 s opening, so the refusal below comes from the missing close and not
    // from a running animation.
    StepSeconds(1);
    Effects()->ShowLoadingSpine(Counter(opened));
    EXPECT_TRUE(Logged(ALREADY_PLAYING));
    EXPECT_EQ(Playing(), "open");

    Effects()->HideLoadingSpine(0.0f, Counter(closed));
    StepSeconds(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Effects()->isSpinePlaying());
    EXPECT_TRUE(overlay()->gameObject()->activeSelf()) << "it stays up after its close";

    ClearLogs();
    Effects()->ShowLoadingSpine(Counter(opened));
    EXPECT_FALSE(Logged(ALREADY_PLAYING));
    EXPECT_EQ(Playing(), "open");
    StepSeconds(1);
    // The first and third shows count; 3 would mean the refused one had kept its callback.
    EXPECT_EQ(opened, 2);
}

struct HideCase {
    const char* name;
    float delay;
    // Frames from the hide call until the close is the current animation: the delay times 60, so
    // 2.5 s gives 150, but at least 1, since without a delay the close starts in the next frame.
    int framesUntilClose;
    friend void PrintTo(const HideCase& c, std::ostream* os) { *os << c.name; }
};

class LoadingSpineHide : public LoadingSpineTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(LoadingSpineHide, CloseStartsAfterTheDelayAndCallsBackWhenItEnds) {
    const HideCase& c = GetParam();
    Effects()->ShowLoadingSpine();
    StepSeconds(1);
    int closed = 0;
    Effects()->HideLoadingSpine(c.delay, Counter(closed));
    StepFrames(c.framesUntilClose - 1);
    EXPECT_EQ(Playing(), "open");
    StepFrames(1);
    EXPECT_EQ(Playing(), "close");
    // Started in the frame's tween phase, the close has already played that frame's share.
    StepFrames(CLOSE_FRAMES - 2);
    // The starting frame counts as 1 and 28 more make 29, so the 30th ends the close.
    EXPECT_EQ(closed, 0);
    StepFrames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Effects()->isSpinePlaying());
}

const HideCase SPINE_HIDES[] = {{"no delay", 0.0f, 1}, {"one second", 1.0f, 60}, {"two and a half", 2.5f, 150}};

INSTANTIATE_TEST_SUITE_P(Delays, LoadingSpineHide, ::testing::ValuesIn(SPINE_HIDES),
                         [](const auto& info) { return TestName(info.param.name); });

TEST_F(LoadingSpineTest, TheCharacterStaysThroughASceneChangeAndIsHiddenByTheNewScene) {
    int loaded = 0;
    Effects()->ShowLoadingSpine(Engine::Action<>::Unowned([] { Engine::SceneManager::LoadScene("Lobby"); }),
                                Counter(loaded));
    StepFrames(OPEN_FRAMES);
    EXPECT_EQ(loaded, 1) << "the load follows the end of the opening at once";
    EXPECT_TRUE(overlay()->gameObject()->activeSelf());
    int closed = 0;
    // The delay ends on frame 30, where the close plays its first frame, and the close ends on
    // frame 59, inside the 60 stepped.
    Effects()->HideLoadingSpine(0.5f, Counter(closed));
    StepSeconds(1);
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace Tovix::Module::ScreenEffect::Testing
