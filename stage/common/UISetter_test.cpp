// Leaving a scene behind each of the four transitions, the back button, and the interface presets.
#include "stage/common/UISetter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIObjects.h"
#include "modules/core/CustomUIButton.h"
#include "modules/screen_effect/Fade.h"
#include "modules/screen_effect/LoadingProgress.h"
#include "modules/screen_effect/LoadingSpine.h"
#include "modules/screen_effect/LoadingSprite.h"
#include "modules/screen_effect/ScreenEffectManager.h"
#include "stage/common/CanvasBackButton.h"
#include "stage/common/Common.h"
#include "stage/common/StageTest.h"
#include "stage/framework/GameData.h"

namespace {

using Engine::Vector3;
using StageTesting::AtTimes;
using StageTesting::FRAME;
using Tovix::Module::ScreenEffect::ScreenEffectManager;
using Type = UISetter::ScreenEffectType;

constexpr const char* BAR_WATCH = "progress bar watch";
constexpr int BAR_WATCH_PLACE = Engine::HookPlace::STORAGE + 300;  // after the stage fixture's sound watch

// Records when "Lobby" finishes loading and, on request, what the progress bar shows. Loops over
// cases call TearDown and SetUp by hand, so all fields are cleared in SetUp and not only by
// construction.
class UISetterTest : public StageTesting::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        loadedAt.reset();
        bar.clear();
        barShown = false;
        barHiddenAt.reset();
        Engine::SceneManager::sceneLoaded().AddListener(
            Engine::Action<std::string>::Unowned([this](const std::string& name) {
                // Loads of any other scene are ignored, so loadedAt stays empty until the move
                // under test has arrived.
                if (name == "Lobby") loadedAt = Now();
            }));
    }
    void TearDown() override {
        // The hook's lambda holds `this`, so it must be gone before the fixture is. This also runs
        // for tests that added no hook.
        Engine::FrameLoop::RemoveHook(BAR_WATCH);
        StageTest::TearDown();
    }

    // Each value the progress bar shows while its overlay is up, once per change.
    void WatchBar() {
        // The value is sampled once per frame in the Commit phase, so when the loader sets the bar
        // twice in one frame only the last value is recorded.
        Engine::FrameLoop::AddHook(Engine::EFramePhase::Commit, BAR_WATCH_PLACE, BAR_WATCH, [this] {
            auto* overlay = ScreenEffectManager::Instance()->LoadingProgress();
            if (!overlay->gameObject()->activeSelf()) {
                // Only the first hiding after the bar has been seen counts; the frames before the
                // overlay appears must not be taken for it.
                if (barShown && !barHiddenAt) barHiddenAt = Now();
                return;
            }
            barShown = true;
            const float value = overlay->slider->value();
            // Repeats are dropped, which lets the tests compare a list of values without counting
            // frames.
            if (bar.empty() || bar.back() != value) bar.push_back(value);
        });
    }

    static float FadeAlpha() { return ScreenEffectManager::Instance()->Fade()->image()->color.a; }
    // The block image catches raycasts while touches are blocked.
    static bool Blocked() { return ScreenEffectManager::Instance()->blockImage()->raycastTarget; }
    static std::string Active() { return Engine::SceneManager::GetActiveScene()->name(); }

    std::optional<double> loadedAt;
    std::vector<float> bar;
    bool barShown = false;
    std::optional<double> barHiddenAt;
};

// A plain number for tweens to drive, so a test can see how far a tween got before it finished or
// was killed.
struct Float {
    float v = 0;
};

TEST_F(UISetterTest, EachTransitionLoadsTheSceneAtItsMomentAndSparesTheScreenFades) {
    // Background loads read their scene in two frames here; they are held at 90 % where asked.
    Engine::SceneManager::SetAsyncLoadFrames(2);
    // Read from the skeleton itself, so a change in the animation's length doesn't break the
    // expected load time.
    const double spineOpen = ScreenEffectManager::Instance()->LoadingSpine()->skeletonGraphic()->GetAnimationDuration(
        Tovix::Module::ScreenEffect::LoadingSpine::OPEN_ANIMATION);
    // `loaded` and `callback` are seconds from the move; an empty `callback` list means
    // endCallBack must not run. `otherTweensKilled` says whether an ordinary tween is expected to
    // stop.
    struct Case {
        const char* name;
        Type type;
        double loaded;
        std::vector<double> callback;
        bool otherTweensKilled;
    } cases[] = {
        // White after the module's 1 s fade-in: the scene is replaced at once, the callback with it.
        {"Fade", Type::Fade, 1.0, {1.0}, true},
        // When the character's opening has played.
        {"LoadingSpine", Type::LoadingSpine, spineOpen, {}, false},
        // A frame's wait, twenty bar steps to half, the load read in two frames and let through:
        // the callback comes 0.2 s after the new scene's first frame.
        {"LoadingProgress", Type::LoadingProgress, 23 * FRAME, {24 * FRAME + 0.2}, true},
        // The picture for 1 s, then a frame's wait and the two frames of reading.
        {"LoadingAnimation", Type::LoadingAnimation, 1.0 + 3 * FRAME, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp once, so each round first closes the fixture it finds and
        // opens a new one; gtest's own TearDown closes the last.
        TearDown();
        SetUp();
        Engine::SceneManager::SetAsyncLoadFrames(2);
        // Both are driven from 0 to 1 over 3 s, and they differ only in that one tween carries the
        // fades' id. The tweens refer to these locals, which is why the run goes on to 4 s: by
        // then each tween has ended or been killed.
        Float kept, dropped;
        Engine::Tweens::To([&kept] { return kept.v; }, [&kept](float v) { kept.v = v; }, 1.0f, 3)
            .SetEase(Engine::EEase::Linear)
            .SetId(Tovix::Module::ScreenEffect::Fade::FADE_ANIM_ID);
        Engine::Tweens::To([&dropped] { return dropped.v; }, [&dropped](float v) { dropped.v = v; }, 1.0f, 3)
            .SetEase(Engine::EEase::Linear);
        std::vector<double> callback;

        // preScene is checked before any frame passes, because OnMoveToScene must record it during
        // the call.
        UISetter::OnMoveToScene("Lobby", c.type, NoteTime(callback));
        EXPECT_EQ(GameData::Instance()->preScene.value_or(""), "Ward");
        StepTo(4);

        EXPECT_EQ(Active(), "Lobby");
        ASSERT_TRUE(loadedAt.has_value());
        // Half a frame of tolerance pins the load to one exact frame.
        EXPECT_NEAR(*loadedAt, c.loaded, FRAME / 2);
        EXPECT_TRUE(AtTimes(callback, c.callback));
        EXPECT_FLOAT_EQ(kept.v, 1) << "a tween with the fades' id runs through every transition";
        // Under 0.5 means it was stopped before 1.5 s. Fade kills at 1 s, which leaves about 0.33;
        // LoadingProgress kills at once, which leaves it near 0.
        if (c.otherTweensKilled)
            EXPECT_LT(dropped.v, 0.5f) << "every other tween stops before the scene is replaced";
        else
            EXPECT_FLOAT_EQ(dropped.v, 1);
    }
}

// One second to white, the load, then one second to clear: the checks fall in the middle of each
// half and just after the end at 2 s. Touches must stay blocked through both halves.
TEST_F(UISetterTest, FadeClearsTheWhiteOnceTheNewSceneHasLoaded) {
    UISetter::OnMoveToScene("Lobby", Type::Fade);
    StepTo(0.5);
    EXPECT_TRUE(Blocked());
    EXPECT_NEAR(FadeAlpha(), 0.5f, 1e-3);
    StepTo(1.5);
    EXPECT_EQ(Active(), "Lobby");
    EXPECT_NEAR(FadeAlpha(), 0.5f, 0.02f) << "half way through the 1 s fade-out";
    EXPECT_TRUE(Blocked());
    StepTo(2.1);
    EXPECT_FLOAT_EQ(FadeAlpha(), 0);
    EXPECT_FALSE(Blocked());
}

TEST_F(UISetterTest, ProgressBarClimbsToHalfThenFollowsTheLoadAndGoesBeforeTheCallback) {
    std::vector<float> selfFill;
    // 0.025, 0.05 and so on up to 0.5, the steps the loader takes by itself before it starts to
    // load. These follow BAR_STEP and BAR_SELF_FILL in Util.cpp, as does the count of twenty steps
    // in the transition test's LoadingProgress row.
    for (int i = 1; i <= 20; ++i) selfFill.push_back(static_cast<float>(i) * 0.025f);
    struct Case {
        // `readFrames` is how many frames the load takes to reach 90 %. Over six frames it gains
        // 0.15 a frame; 0.15, 0.3 and 0.45 aren't shown because they are below half, then come 0.6
        // and 0.75. At 0.9 the loader sets the bar to 1 in the same frame, so 0.9 isn't seen.
        const char* name;
        int readFrames;
        std::vector<float> afterHalf;
    } cases[] = {
        {"a load that jumps to 90 % shows full at once", 1, {1}},
        {"a slower load shows its progress above half", 6, {0.6f, 0.75f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Engine::SceneManager::SetAsyncLoadFrames(c.readFrames);
        // Hooked up before the move, so that the bar's very first step is caught.
        WatchBar();
        std::vector<double> callback;
        UISetter::OnMoveToScene("Lobby", Type::LoadingProgress, NoteTime(callback));
        StepTo(2);

        // Stops here if the bar fell short, because the lines below index into it and split it at
        // this length.
        ASSERT_GE(bar.size(), selfFill.size());
        for (size_t i = 0; i < selfFill.size(); ++i) EXPECT_NEAR(bar[i], selfFill[i], 1e-4) << "step " << i;
        std::vector<float> rest(bar.begin() + static_cast<long>(selfFill.size()), bar.end());
        ASSERT_EQ(rest.size(), c.afterHalf.size());
        for (size_t i = 0; i < rest.size(); ++i) EXPECT_NEAR(rest[i], c.afterHalf[i], 1e-4);
        ASSERT_TRUE(loadedAt && barHiddenAt);
        // One frame for the loader to notice that the load is done, then its 0.2 s delay before
        // hiding the bar.
        EXPECT_NEAR(*barHiddenAt - *loadedAt, FRAME + 0.2, FRAME / 2);
        // The callback comes in the same frame as the hiding, not a frame later.
        EXPECT_TRUE(AtTimes(callback, {*barHiddenAt}));
        EXPECT_FALSE(Blocked());
        EXPECT_TRUE(Logged("LoadSceneAsync : Lobby"));
    }
}

TEST_F(UISetterTest, LoadingPictureStaysUpForTheNewScene) {
    UISetter::OnMoveToScene("Lobby", Type::LoadingAnimation);
    StepTo(2);
    EXPECT_EQ(Active(), "Lobby");
    // The load ends shortly after 1 s and nothing on this path takes the picture down, so the new
    // scene has to do it.
    EXPECT_TRUE(ScreenEffectManager::Instance()->LoadingSprite()->gameObject()->activeSelf());
}

TEST_F(UISetterTest, AnUnknownKindRecordsTheSceneLeftAndStaysPut) {
    // None has no case in the switch, so only the steps before it take effect.
    UISetter::OnMoveToScene("Lobby", Type::None);
    StepTo(2);
    EXPECT_EQ(Active(), "Ward");
    EXPECT_EQ(GameData::Instance()->preScene.value_or(""), "Ward");
}

TEST_F(UISetterTest, EveryMoveIsAnnouncedWithItsTransition) {
    std::vector<std::string> moves;
    UISetter::sceneMoveStarted().AddListener(
        Engine::Action<std::string, Type>::Unowned([&moves](const std::string& scene, Type type) {
            moves.push_back(scene + " " + std::to_string(static_cast<int>(type)));
        }));
    UISetter::OnMoveToScene("Lobby", Type::LoadingProgress);
    // No frame is stepped: the event must be raised inside the call. The 2 is the numeric value of
    // LoadingProgress and changes if the enumerators are reordered.
    EXPECT_EQ(moves, std::vector<std::string>{"Lobby 2"});
}

TEST_F(UISetterTest, BackButtonLeavesBehindItsTransitionOnEveryPress) {
    Engine::GameObject* back = Engine::GameObject::Create("Back");
    // Kept inactive while it is put together, so the scene name and the transition are set before
    // the button first becomes active.
    back->SetActive(false);
    back->AddComponent<Tovix::Module::Core::CustomUIButton>();
    auto* leave = back->AddComponent<CanvasBackButton>();
    leave->sceneName = "Lobby";
    leave->effectType = Type::Fade;
    back->SetActive(true);
    StepFrames(1);

    back->GetComponent<Tovix::Module::Core::CustomUIButton>()->onPress.Invoke();
    // The white fade replaces the scene at 1 s, so 1.5 s is well past the change.
    StepTo(1.5);
    EXPECT_EQ(Active(), "Lobby");
}

TEST_F(UISetterTest, TimerWarningStopsWhatTheTransformWasDoingButTheNormalWobbleDoesNot) {
    struct Case {
        const char* name;
        Engine::Tween (*preset)(Engine::Transform*);
        float swing;
        bool earlierTweenRuns;
    } cases[] = {
        {"warning", &UISetter::Tween_Timer_Warning, 20, false},
        {"normal", &UISetter::Tween_Timer_Normal, 5, true},
    };
    for (const Case& c : cases) {
        Engine::Transform* timer = Engine::GameObject::Create(c.name)->transform();
        Engine::Tween earlier = Engine::Tweens::ScaleX(timer, 2, 10);
        Engine::Tween wobble = c.preset(timer);
        // The preset must place the transform at the start of its swing at once. Angles read back
        // from 0 to 360, so -20 shows as 340 and -5 as 355.
        EXPECT_NEAR(timer->eulerAngles().z, 360 - c.swing, 1e-3) << c.name;
        StepFrames(1);
        EXPECT_EQ(earlier.IsActive(), c.earlierTweenRuns) << c.name;
        EXPECT_TRUE(wobble.IsActive()) << c.name;
        // The swing is endless and the earlier tween lasts 10 s; both are stopped so they don't
        // run on into the next case.
        wobble.Kill();
        earlier.Kill();
    }
}

TEST_F(UISetterTest, ScreenFadesCallBackAtFullColourWithTheClearingStillToCome) {
    struct Case {
        const char* name;
        // A plain function pointer carries no default arguments, so a callback is always passed.
        // The lambda in the last row captures nothing and therefore converts to it.
        void (*fade)(Engine::Action<>);
        Engine::Color colour;
        // The stage's own white fade starts clearing first, so touches are blocked again in its callback.
        bool blockedInCallback;
    } cases[] = {
        {"interface white", &UISetter::FadeInWithWhite, Engine::Color::white, false},
        {"interface black", &UISetter::FadeInWithBlack, Engine::Color::black, false},
        {"stage white", [](Engine::Action<> end) { Common::FadeInWithWhite(std::move(end)); }, Engine::Color::white,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<double> full;
        std::vector<bool> blocked;
        std::vector<float> alpha;
        // Notes the state at the moment of the call. The lists are compared whole further down, so
        // a second call would fail the test as well.
        c.fade(Engine::Action<>::Unowned([&] {
            full.push_back(Now());
            blocked.push_back(Blocked());
            alpha.push_back(FadeAlpha());
        }));
        EXPECT_TRUE(Blocked());
        // Full colour at 0.8 s plus half of the 1 s clearing. The red channel tells white from
        // black and must hold while the alpha falls.
        StepTo(1.3);
        const Engine::Color shown = ScreenEffectManager::Instance()->Fade()->image()->color;
        EXPECT_NEAR(shown.r, c.colour.r, 1e-4);
        EXPECT_NEAR(shown.a, 0.5f, 0.02f) << "half way through the 1 s clearing";
        StepTo(2);
        EXPECT_TRUE(AtTimes(full, {0.8}));
        EXPECT_EQ(blocked, std::vector<bool>{c.blockedInCallback});
        EXPECT_EQ(alpha, std::vector<float>{1});
        EXPECT_FLOAT_EQ(FadeAlpha(), 0);
        EXPECT_FALSE(Blocked());
    }
}

TEST_F(UISetterTest, RewardStarFliesToItsEndShrinking) {
    struct Case {
        const char* name;
        bool absScale;
        // The star starts at 2, so 0.08 is the fixed size and 1.6 is 0.8 of its own.
        float scale;
    } cases[] = {{"to a fixed size", true, 0.08f}, {"to a part of its own", false, 1.6f}};
    for (const Case& c : cases) {
        Engine::Transform* star = Engine::GameObject::Create(c.name)->transform();
        star->SetLocalScale(Vector3(2, 2, 2));
        std::vector<double> landed;
        // The clock isn't reset between these cases, so times are taken from here.
        const double from = Now();
        UISetter::StarGetEffect(star, Vector3(3, 4, 0), 0.5f, false, c.absScale, NoteTime(landed));
        StepTo(from + 0.6);
        EXPECT_EQ(star->position(), Vector3(3, 4, 0)) << c.name;
        EXPECT_NEAR(star->localScale().x, c.scale, 1e-4) << c.name;
        EXPECT_TRUE(AtTimes(landed, {from + 0.5})) << c.name;
    }
}

TEST_F(UISetterTest, PresetsEndWhereTheyStarted) {
    Engine::GameObject* canvas = Engine::GameObject::Create("Canvas");
    Engine::GameObject* panel = Engine::CreateUIObject("Panel", canvas->transform());
    auto* rect = Engine::EnsureRectTransform(panel);
    rect->SetAnchoredPosition(Engine::Vector2(30, 5));
    // The shake lasts 0.3 s, so the check at 0.5 s finds it over. y must come through unchanged,
    // since only x is shaken.
    UISetter::Tween_RectTransformShake(rect);
    StepTo(0.1);
    EXPECT_NE(rect->anchoredPosition().x, 30);
    StepTo(0.5);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 30);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 5);

    Engine::Transform* icon = Engine::GameObject::Create("Icon")->transform();
    icon->SetLocalScale(Vector3(2, 3, 1));
    UISetter::Tween_Jelly(icon, false);
    // The times run on from one preset to the next: the jelly starts at 0.5 s and takes 0.28 s,
    // then Tween_Scale starts at 0.9 s and takes 0.4 s. A longer preset needs later checks.
    StepTo(0.9);
    EXPECT_EQ(icon->localScale(), Vector3(2, 3, 0)) << "the jelly settles on its flat base scale";
    UISetter::Tween_Scale(icon);
    StepTo(1.4);
    // Tween_Scale goes to an absolute 1 on every axis, so the icon does not return to its earlier
    // size here.
    EXPECT_EQ(icon->localScale(), Vector3(1, 1, 1));
}

}  // namespace
