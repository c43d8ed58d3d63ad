/*
 * Runs the ScreenExtension fades at 60 frames a second and checks overlay colour, touch blocker,
 * end callback and after-load action against each other. FadeTiming puts the rows of FADES through
 * one timeline; the other tests cover fades that meet something else: a scene change, a second
 * fade overlapping the first, or a tween killed from outside. The expectations sit between
 * StepFrames and StepSeconds calls, so moving one changes the moment it looks at.
 */
#include "modules/screen_effect/ScreenExtension.h"

#include <functional>
#include <ostream>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "modules/screen_effect/Fade.h"
#include "modules/screen_effect/ScreenEffectManager.h"
#include "modules/screen_effect/ScreenEffectTest.h"

namespace Tovix::Module::ScreenEffect::Testing {
namespace {

using Engine::Color;

class ScreenExtensionTest : public ScreenEffectTest {};

constexpr int FRAMES_PER_SECOND = 60;
// No channel is 0 or 1, so a value that is kept can be told from one that is replaced: the
// fade-ins start from this alpha of 0.25, while the fade-outs keep or replace the colour and jump
// to alpha 1.
const Color START_TINT(0.2f, 0.4f, 0.6f, 0.25f);

struct FadeCase {
    const char* name;
    std::function<void(ScreenExtension*, Engine::Action<>)> start;
    const char* logLine;
    Color colour;  // what the overlay shows from the call on (alpha aside)
    float startAlpha;
    float endAlpha;
    int frames;
    friend void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }
};

// The lambdas are needed because default arguments are not part of a member function's type, so a
// member pointer would demand both actions. The three fade-outs share one log line, and only the
// colour column tells them apart.
const FadeCase FADES[] = {
    {"FadeInWithBlack", [](ScreenExtension* e, Engine::Action<> cb) { e->FadeInWithBlack(cb); },
     "called FadeInWithBlack", Color::black, START_TINT.a, 1.0f, 3 * FRAMES_PER_SECOND},
    {"FadeInWithWhite", [](ScreenExtension* e, Engine::Action<> cb) { e->FadeInWithWhite(cb); },
     "called FadeInWithWhite", Color::white, START_TINT.a, 1.0f, FRAMES_PER_SECOND},
    {"FadeOut keeps the colour", [](ScreenExtension* e, Engine::Action<> cb) { e->FadeOut(cb); }, "called FadeOut",
     Color(START_TINT.r, START_TINT.g, START_TINT.b), 1.0f, 0.0f, FRAMES_PER_SECOND},
    {"FadeOutWithWhite", [](ScreenExtension* e, Engine::Action<> cb) { e->FadeOutWithWhite(cb); }, "called FadeOut",
     Color::white, 1.0f, 0.0f, FRAMES_PER_SECOND},
    {"FadeOutWithBlack", [](ScreenExtension* e, Engine::Action<> cb) { e->FadeOutWithBlack(cb); }, "called FadeOut",
     Color::black, 1.0f, 0.0f, FRAMES_PER_SECOND},
};

class FadeTiming : public ScreenExtensionTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeTiming, RunsLinearlyBehindTheBlockerAndCallsBackOnceAfterLiftingIt) {
    const FadeCase& c = GetParam();
    Manager()->Fade()->image()->color = START_TINT;
    int calls = 0;
    // Starts as true so that a callback that never runs cannot satisfy the check for false below.
    bool blockedAtCallback = true;
    c.start(Effects(), Engine::Action<>::Unowned([&] {
                ++calls;
                blockedAtCallback = TouchesBlocked();
            }));

    EXPECT_TRUE(Logged(c.logLine));
    EXPECT_TRUE(TouchesBlocked()) << "blocked from the call on";
    EXPECT_NEAR(FadeColor().r, c.colour.r, 1e-6);
    EXPECT_NEAR(FadeColor().g, c.colour.g, 1e-6);
    EXPECT_NEAR(FadeColor().b, c.colour.b, 1e-6);
    EXPECT_FLOAT_EQ(FadeAlpha(), c.startAlpha);

    StepFrames(c.frames / 2);
    EXPECT_NEAR(FadeAlpha(), (c.startAlpha + c.endAlpha) / 2, 1e-4) << "linear: halfway at half time";
    // Stops one frame short of the end. A 180-frame fade has had 90 + 89 = 179 frames here and a
    // 60-frame one 30 + 29 = 59, so the single frame that follows must be the one that ends it.
    StepFrames(c.frames - c.frames / 2 - 1);
    EXPECT_TRUE(TouchesBlocked());
    EXPECT_EQ(calls, 0);
    EXPECT_NE(FadeAlpha(), c.endAlpha);

    StepFrames(1);
    EXPECT_FLOAT_EQ(FadeAlpha(), c.endAlpha);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(blockedAtCallback) << "touches are free again by the time the callback runs";
    EXPECT_TRUE(SceneButtonTouchable());

    StepSeconds(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(FadeAlpha(), c.endAlpha);
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, so a case name with
// spaces, such as "FadeOut keeps the colour", has to go through TestName first.
INSTANTIATE_TEST_SUITE_P(Fades, FadeTiming, ::testing::ValuesIn(FADES),
                         [](const auto& info) { return TestName(info.param.name); });

TEST_F(ScreenExtensionTest, FadeOutAfterAWhiteFadeInClearsTheWhiteInOneSecond) {
    Effects()->FadeInWithWhite();
    StepSeconds(1);
    Manager()->Fade()->SetAlpha(0.6f);  // whatever is on screen, the fade-out starts from opaque
    Effects()->FadeOut();
    EXPECT_EQ(FadeColor(), Color(1, 1, 1, 1));
    StepSeconds(1);
    EXPECT_EQ(FadeColor(), Color(1, 1, 1, 0));
    EXPECT_FALSE(TouchesBlocked());
}

TEST_F(ScreenExtensionTest, AfterLoadActionRunsOnceRightAfterTheNextSceneLoad) {
    int ended = 0;
    int loaded = 0;
    Effects()->FadeInWithWhite(Counter(ended), Counter(loaded));
    StepSeconds(1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(loaded, 0) << "nothing has loaded yet";

    Engine::SceneManager::LoadScene("Lobby");
    StepFrames(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(Effects()->hasSceneLoadedAction());

    Engine::SceneManager::LoadScene("Ward");
    StepFrames(1);
    EXPECT_EQ(loaded, 1) << "the action was for one load only";
}

TEST_F(ScreenExtensionTest, ALaterFadeWithoutAfterLoadActionClearsTheStoredOne) {
    int loaded = 0;
    Effects()->FadeInWithWhite({}, Counter(loaded));
    // Called while the white fade-in is still running. The omitted second argument replaces the
    // stored action with an empty one, so the load below finds nothing to run.
    Effects()->FadeOut();
    Engine::SceneManager::LoadScene("Lobby");
    StepFrames(1);
    EXPECT_EQ(loaded, 0);
}

TEST_F(ScreenExtensionTest, FadeInBeforeASceneChangeIsFinishedByTheFadeOutAfterIt) {
    int cleared = 0;
    ScreenExtension* effects = Effects();
    // The end callback loads the scene and the after-load action starts the fade-out, so the two
    // halves are linked only through the scene load.
    Effects()->FadeInWithWhite(Engine::Action<>::Unowned([] { Engine::SceneManager::LoadScene("Lobby"); }),
                               Engine::Action<>(effects, [effects, &cleared] { effects->FadeOut(Counter(cleared)); }));
    StepFrames(30);
    // A transition kills every tween but the module's fades before it changes scene.
    Engine::Tweens::KillAllExcept(Fade::FADE_ANIM_ID);
    StepFrames(30);
    // White at the end of this frame: the load ran, and the fade-out has started behind it.
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "Lobby");
    EXPECT_EQ(FadeAlpha(), 1.0f);
    EXPECT_TRUE(TouchesBlocked());
    StepFrames(30);
    EXPECT_NEAR(FadeAlpha(), 0.5f, 1e-4);
    StepFrames(30);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(FadeAlpha(), 0.0f);
    EXPECT_TRUE(SceneButtonTouchable()) << "the new scene's button";
}

TEST_F(ScreenExtensionTest, AnActionStoredByTheAfterLoadActionIsDroppedWithIt) {
    int second = 0;
    ScreenExtension* effects = Effects();
    // The first load runs the outer action, whose FadeOut call stores Counter(second). That one is
    // cleared along with the outer action, so the second load has nothing to run.
    Effects()->FadeInWithWhite(
        {}, Engine::Action<>(effects, [effects, &second] { effects->FadeOut({}, Counter(second)); }));
    Engine::SceneManager::LoadScene("Lobby");
    StepFrames(1);
    Engine::SceneManager::LoadScene("Ward");
    StepFrames(1);
    EXPECT_EQ(second, 0);
}

TEST_F(ScreenExtensionTest, ASecondFadeRunsAlongsideTheFirstAndTheBlockerHoldsUntilBothEnd) {
    int black = 0;
    int out = 0;
    Effects()->FadeInWithBlack(Counter(black));  // 0 s to 3 s
    StepSeconds(1);
    Effects()->FadeOut(Counter(out));  // 1 s to 2 s, jumps to opaque
    EXPECT_EQ(FadeAlpha(), 1.0f);
    StepSeconds(0.25);
    // Both write the alpha each frame and the later one wins; it started from what the black fade
    // had written in its first frame (61/180), not from opaque.
    EXPECT_NEAR(FadeAlpha(), 61.0f / 180.0f * 0.75f, 1e-4);
    StepSeconds(0.75);
    EXPECT_EQ(out, 1);
    EXPECT_EQ(black, 0);
    EXPECT_TRUE(TouchesBlocked()) << "the black fade-in still runs";
    StepSeconds(1);
    EXPECT_EQ(black, 1);
    EXPECT_EQ(out, 1);
    EXPECT_EQ(FadeAlpha(), 1.0f);
    EXPECT_FALSE(TouchesBlocked());
}

TEST_F(ScreenExtensionTest, AFadeKilledFromOutsideDoesNotHoldTheBlockerOfTheNextOne) {
    int ended = 0;
    Effects()->FadeInWithWhite(Counter(ended));
    StepFrames(20);
    Engine::Tweens::KillAll();
    StepSeconds(1);
    EXPECT_EQ(ended, 0) << "a killed tween fires nothing";
    EXPECT_TRUE(TouchesBlocked()) << "nobody has lowered the blocker";

    // Both fades share one counter, so a total of 1 means that only this one reported. The blocker
    // dropping at its end shows that the killed fade no longer counts among the running ones.
    Effects()->FadeOut(Counter(ended));
    StepSeconds(1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(TouchesBlocked());
}

}  // namespace
}  // namespace Tovix::Module::ScreenEffect::Testing
