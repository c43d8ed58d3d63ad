/*
 * Tests the picture overlay's background and frame timing, then runs one set of tests over both
 * flip-book overlays, with and without background. FlipBookCase wraps each overlay's getter, show
 * and hide in functions, so FlipBookOverlay can drive either in the same way through touch
 * blocking, delayed hiding, misuse warnings and the after-load action. Time is counted in frames
 * at 60 a second, so delays are checked to the frame.
 */
#include "modules/screen_effect/LoadingSprite.h"

#include <functional>
#include <ostream>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIObjects.h"
#include "modules/screen_effect/Fade.h"
#include "modules/screen_effect/LoadingSpriteNoBG.h"
#include "modules/screen_effect/ScreenEffectTest.h"

namespace Tovix::Module::ScreenEffect::Testing {
namespace {

using Engine::Color;

constexpr const char* ALREADY_SHOWN = "이미 LoadingSprite가 활성화 되어 있습니다.";
constexpr const char* ALREADY_HIDDEN = "이미 LoadingSprite가 비활성화 되어 있습니다.";
// Written out instead of taken from LoadingSprite's constants, so a changed warning text makes
// these tests fail.
constexpr const char* BACKGROUND_ON = "이미 Background가 활성화 되어 있습니다.";
constexpr const char* BACKGROUND_OFF = "이미 Background가 비활성화 되어 있습니다.";

class LoadingSpriteTest : public ScreenEffectTest {
protected:
    LoadingSprite* overlay() { return Manager()->LoadingSprite(); }
};

struct BackgroundCase {
    const char* name;
    Color before;
    bool activeBackground;
    Color after;
    const char* warning;  // or null
    friend void PrintTo(const BackgroundCase& c, std::ostream* os) { *os << c.name; }
};

// Alpha alone decides. At exactly 1 asked on, or 0 asked off, the colour stays as it was, so
// opaque green is kept; otherwise it becomes plain white, so half red asked off ends as clear
// white.
TEST_F(LoadingSpriteTest, ShowingSetsThePlainWhiteBackgroundOrWarnsThatItIsAlreadySo) {
    const BackgroundCase cases[] = {
        {"opaque, asked on", Color(1, 1, 1, 1), true, Color(1, 1, 1, 1), BACKGROUND_ON},
        {"clear, asked on", Color(1, 1, 1, 0), true, Color(1, 1, 1, 1), nullptr},
        {"tinted half, asked off", Color(1, 0, 0, 0.5f), false, Color(1, 1, 1, 0), nullptr},
        {"tinted half, asked on", Color(0, 0, 1, 0.5f), true, Color(1, 1, 1, 1), nullptr},
        {"clear, asked off", Color(0.2f, 0.2f, 0.2f, 0), false, Color(0.2f, 0.2f, 0.2f, 0), BACKGROUND_OFF},
        {"tinted opaque, asked on", Color(0, 1, 0, 1), true, Color(0, 1, 0, 1), BACKGROUND_ON},
    };
    for (const BackgroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLogs();
        overlay()->backgroundImage()->color = c.before;
        Effects()->ShowLoadingSprite(10.0f, c.activeBackground);
        EXPECT_TRUE(overlay()->gameObject()->activeSelf());
        EXPECT_EQ(overlay()->backgroundImage()->color, c.after);
        EXPECT_EQ(CountLogged(Engine::ELogType::Warning), c.warning ? 1 : 0);
        if (c.warning) {
            EXPECT_TRUE(Logged(c.warning));
        }
        // The overlay must be down before the next case, since showing one that is already up is
        // refused with a warning.
        Effects()->HideLoadingSprite(0.0f);
        StepFrames(1);
    }
}

TEST_F(LoadingSpriteTest, AtFrameRateFiveTheFramesStillRunOverAnAlreadyOpaqueBackground) {
    Engine::GameObject* go = Engine::CreateUIObject("Sprite");
    // Inactive while it is put together, so that the image, the frames and the picture are in
    // place before the component wakes.
    go->SetActive(false);
    Engine::Image* background = go->AddComponent<Engine::Image>();
    Engine::Image* picture = Engine::CreateUIObject("Picture", go->transform())->AddComponent<Engine::Image>();
    auto* sprite = go->AddComponent<LoadingSprite>();
    sprite->animationSprites = Frames(2);
    sprite->animationImage = picture;
    go->SetActive(true);
    EXPECT_EQ(sprite->backgroundImage(), background);

    sprite->Reset();
    // The new Image is opaque, so the background request ends in a warning, yet StartAnimation
    // goes on to start the frames.
    sprite->StartAnimation(5.0f, true);
    EXPECT_TRUE(Logged(BACKGROUND_ON));
    // At 5 ticks a second a tick falls on frames 12, 24 and 36. The picture still shows sprite 0
    // after the first, turns to sprite 1 on the second and wraps to 0 on the third, as there are
    // two sprites.
    StepFrames(23);
    EXPECT_EQ(FrameShown(sprite->animationSprites, picture), 0);
    StepFrames(1);
    EXPECT_EQ(FrameShown(sprite->animationSprites, picture), 1) << "one tick every 0.2 s";
    StepFrames(12);
    EXPECT_EQ(FrameShown(sprite->animationSprites, picture), 0);
}

// What the picture overlay and the one without background share.
struct FlipBookCase {
    const char* name;
    std::function<Engine::GameObject*(ScreenEffectManager*)> overlay;
    std::function<void(ScreenExtension*, Engine::Action<>)> show;
    std::function<void(ScreenExtension*, float)> hide;
    friend void PrintTo(const FlipBookCase& c, std::ostream* os) { *os << c.name; }
};

const FlipBookCase FLIP_BOOKS[] = {
    {"LoadingSprite", [](ScreenEffectManager* m) { return m->LoadingSprite()->gameObject(); },
     [](ScreenExtension* e, Engine::Action<> loaded) { e->ShowLoadingSprite(5.0f, true, loaded); },
     [](ScreenExtension* e, float delay) { e->HideLoadingSprite(delay); }},
    {"LoadingSpriteNoBG", [](ScreenEffectManager* m) { return m->LoadingSpriteNoBG()->gameObject(); },
     [](ScreenExtension* e, Engine::Action<> loaded) { e->ShowLoadingSpriteNoBG(10.0f, false, loaded); },
     [](ScreenExtension* e, float delay) { e->HideLoadingSpriteNoBG(delay); }},
};

class FlipBookOverlay : public LoadingSpriteTest, public ::testing::WithParamInterface<FlipBookCase> {};

TEST_P(FlipBookOverlay, HiddenAfterThreeSecondsTouchesStayBlockedUntilThen) {
    const FlipBookCase& c = GetParam();
    c.show(Effects(), {});
    EXPECT_TRUE(c.overlay(Manager())->activeSelf());
    EXPECT_TRUE(TouchesBlocked());
    c.hide(Effects(), 3.0f);
    // 3 s are 180 frames: after 179 the overlay and the blocker must still be up, and one more
    // takes both down.
    StepFrames(179);
    EXPECT_TRUE(c.overlay(Manager())->activeSelf());
    EXPECT_TRUE(TouchesBlocked());
    StepFrames(1);
    EXPECT_FALSE(c.overlay(Manager())->activeSelf());
    EXPECT_TRUE(SceneButtonTouchable());
}

TEST_P(FlipBookOverlay, HiddenWithoutDelayItGoesInTheNextFrame) {
    const FlipBookCase& c = GetParam();
    c.show(Effects(), {});
    c.hide(Effects(), 0.0f);
    EXPECT_TRUE(c.overlay(Manager())->activeSelf());
    StepFrames(1);
    EXPECT_FALSE(c.overlay(Manager())->activeSelf());
    EXPECT_FALSE(TouchesBlocked());
}

TEST_P(FlipBookOverlay, MisuseOnlyWarnsAndLeavesTheAfterLoadActionOfTheFirstShow) {
    const FlipBookCase& c = GetParam();
    // Nothing has been shown yet, so this hide has to warn. Both overlays log the same texts,
    // which name LoadingSprite.
    c.hide(Effects(), 0.0f);
    EXPECT_TRUE(Logged(ALREADY_HIDDEN));

    int first = 0;
    int second = 0;
    c.show(Effects(), Counter(first));
    c.show(Effects(), Counter(second));
    EXPECT_TRUE(Logged(ALREADY_SHOWN));
    Engine::SceneManager::LoadScene("Lobby");
    StepFrames(1);
    EXPECT_EQ(first, 1);
    // The refused show must neither replace nor add to the waiting action.
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(c.overlay(Manager())->activeSelf()) << "the overlay stays up into the new scene";
}

TEST_P(FlipBookOverlay, ShowingAndHidingNeverTouchTheFade) {
    const FlipBookCase& c = GetParam();
    // Neither plain white nor clear, so a change made by the show or the hide would be seen.
    Manager()->Fade()->image()->color = Color(0.3f, 0.3f, 0.3f, 0.6f);
    c.show(Effects(), {});
    c.hide(Effects(), 0.5f);
    StepSeconds(1);
    EXPECT_EQ(FadeColor(), Color(0.3f, 0.3f, 0.3f, 0.6f));
}

INSTANTIATE_TEST_SUITE_P(Overlays, FlipBookOverlay, ::testing::ValuesIn(FLIP_BOOKS),
                         [](const auto& info) { return TestName(info.param.name); });

}  // namespace
}  // namespace Tovix::Module::ScreenEffect::Testing
