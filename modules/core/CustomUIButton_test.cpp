/*
 * Drives one button with scripted pointer input and checks the order of its events, its picture
 * and its click sound. Time moves in steps of a sixtieth of a second, so intervals are exact frame
 * counts. Events are read from the journal, which Drain empties, and each look is given longer
 * than its 0.3 s before a final size is checked.
 */
#include "modules/core/CustomUIButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "modules/core/ButtonTest.h"

namespace Tovix::Module::Core {
namespace {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Headless::HeadlessInput;
using Testing::ButtonTest;
using Testing::InjectedClickClip;

// Gives each test a fresh 200 by 100 button at the screen's centre, in scaling mode, with its
// three events written to the journal.
class CustomUIButtonTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        button = MakeButton("ok");
        Listen(button);
        StepFrames(1);
    }
    float ScaleX() const { return button->scaleTarget->rectTransform()->localScale().x; }
    // Press in one frame, lift in the next, over the button.
    void Tap() {
        HeadlessInput::Press(Script(CENTRE));
        HeadlessInput::Release(Script(CENTRE));
        // One frame for each of the two pointer events; tests that count frames between presses
        // must include these two.
        StepFrames(2);
    }
    CustomUIButton* button = nullptr;
};

struct RepeatCase {
    const char* name;
    int framesBetweenPresses;  // 60 steps are exactly one second
    bool secondAccepted;
    friend void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }
};

// The cases sit on both sides of the limit: 59 steps are about 983 ms, still refused, while 60 are
// exactly 1000 ms and accepted.
const RepeatCase REPEAT_CASES[] = {
    {"400 ms apart: refused", 24, false},
    {"one step short of a second: refused", 59, false},
    {"1000 ms apart: accepted", 60, true},
    {"1500 ms apart: accepted", 90, true},
};

class RepeatGuard : public CustomUIButtonTest, public ::testing::WithParamInterface<RepeatCase> {};

// A refused press never sets the pressed flag, but its lift is still reported, so the journal
// holds the release alone.
TEST_P(RepeatGuard, ASecondPressWithinTheIntervalRaisesOnlyTheRelease) {
    const RepeatCase& c = GetParam();
    Tap();
    // The first tap already used two frames, so the second press comes the full count after the
    // first.
    StepFrames(c.framesBetweenPresses - 2);
    // Log and journal are emptied so that what follows can come from the second tap alone.
    ClearLogs();
    Drain();
    Tap();
    if (c.secondAccepted) {
        EXPECT_EQ(Drain(), (std::vector<std::string>{"ok.press", "ok.release", "ok.complete"}));
        EXPECT_FALSE(Logged(CustomUIButton::REPEAT_WARNING));
    } else {
        EXPECT_EQ(Drain(), (std::vector<std::string>{"ok.release"}));
        EXPECT_TRUE(Logged("연타하지마세요"));
    }
}

INSTANTIATE_TEST_SUITE_P(CustomUIButton, RepeatGuard, ::testing::ValuesIn(REPEAT_CASES));

TEST_F(CustomUIButtonTest, ARefusedPressDoesNotRestartTheInterval) {
    Tap();           // accepted at step 0
    StepFrames(22);  // the next press at 400 ms is refused
    Tap();
    // The count is 2 + 22 + 2 + 34 = 60 steps. Had the refused press restarted the stopwatch, it
    // would show 600 ms and this tap would be refused too.
    StepFrames(34);  // 1000 ms after the first press, 600 ms after the refused one
    Drain();
    Tap();
    EXPECT_EQ(Drain(), (std::vector<std::string>{"ok.press", "ok.release", "ok.complete"}));
}

struct SlideCase {
    const char* name;
    bool mouse;
    friend void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.name; }
};

const SlideCase SLIDE_CASES[] = {{"mouse", true}, {"finger", false}};

class PressSlideOffLift : public CustomUIButtonTest, public ::testing::WithParamInterface<SlideCase> {};

// Runs for mouse and finger, since leaving the button must be noticed for both. The lift away from
// it finds the pointer outside, so it raises the release without completing.
TEST_P(PressSlideOffLift, ShrinksGrowsBackOnLeavingAndOnlyReleases) {
    HeadlessInput::SetMousePresent(GetParam().mouse);
    HeadlessInput::Press(Script(CENTRE));
    StepFrames(1);
    StepSeconds(0.4);
    EXPECT_NEAR(ScaleX(), 0.8f, 1e-4f) << "pressed look";
    HeadlessInput::Move(Script(AWAY));
    StepFrames(1);
    StepSeconds(0.4);
    EXPECT_NEAR(ScaleX(), 1.0f, 1e-4f) << "back to rest on leaving";
    HeadlessInput::Release(Script(AWAY));
    StepFrames(1);
    EXPECT_EQ(Drain(), (std::vector<std::string>{"ok.press", "ok.release"}));
}

INSTANTIATE_TEST_SUITE_P(CustomUIButton, PressSlideOffLift, ::testing::ValuesIn(SLIDE_CASES));

// The lift comes while the picture is still shrinking, so two looks overlap and the release look
// has to win.
TEST_F(CustomUIButtonTest, ATapShrinksTheRestingPictureAndReleasesBeforeCompleting) {
    HeadlessInput::Press(Script(CENTRE));
    StepFrames(10);  // a third of the way into the press look
    EXPECT_LT(ScaleX(), 1.0f);
    EXPECT_GT(ScaleX(), 0.8f);
    HeadlessInput::Release(Script(CENTRE));
    StepFrames(1);
    EXPECT_EQ(Drain(), (std::vector<std::string>{"ok.press", "ok.release", "ok.complete"}));
    // Long enough for both looks to end, whichever finishes last.
    StepSeconds(0.5);
    EXPECT_NEAR(ScaleX(), 1.0f, 1e-4f) << "the later look decides the final size";
}

TEST_F(CustomUIButtonTest, AQuickTapHandsTheOriginalPivotBack) {
    auto* rt = button->scaleTarget->rectTransform();
    // A corner pivot differs from the centre that the looks use, so a pivot that is not handed
    // back shows up.
    rt->SetPivot({0.0f, 0.0f});
    const Vector2 where = rt->anchoredPosition();
    Tap();  // the release look starts while the press look still runs
    StepSeconds(0.5);
    EXPECT_EQ(rt->pivot(), Vector2(0.0f, 0.0f));
    // Moving the pivot to the centre and back must not leave the picture shifted.
    EXPECT_EQ(rt->anchoredPosition(), where);
    EXPECT_NEAR(ScaleX(), 1.0f, 1e-4f);
}

TEST_F(CustomUIButtonTest, WithoutScaleTheWidthAndHeightChange) {
    // Can be switched after Awake, because both the size and the scale were recorded there.
    button->isBasedScale = false;
    HeadlessInput::Press(Script(CENTRE));
    StepFrames(1);
    StepSeconds(0.4);
    auto* rt = button->scaleTarget->rectTransform();
    // 200 and 100 times the active size of 0.8, with the scale untouched.
    EXPECT_NEAR(rt->width(), 160.0f, 1e-3f);
    EXPECT_NEAR(rt->height(), 80.0f, 1e-3f);
    EXPECT_NEAR(ScaleX(), 1.0f, 1e-6f);
    HeadlessInput::Release(Script(CENTRE));
    StepFrames(1);
    StepSeconds(0.4);
    EXPECT_NEAR(rt->width(), 200.0f, 1e-3f);
    EXPECT_NEAR(rt->height(), 100.0f, 1e-3f);
}

TEST_F(CustomUIButtonTest, OnceCompletesOnlyOnceUntilEnabledAgain) {
    button->once = true;
    Tap();
    // Waits out the repeat interval, so the second press is accepted and the missing completion is
    // due to once alone.
    StepSeconds(1.0);
    Tap();
    EXPECT_EQ(Drain(), (std::vector<std::string>{"ok.press", "ok.release", "ok.complete", "ok.press", "ok.release"}));
    EXPECT_TRUE(button->PlayedOnce);
    // Enabling again is what clears PlayedOnce.
    button->gameObject()->SetActive(false);
    button->gameObject()->SetActive(true);
    EXPECT_FALSE(button->PlayedOnce);
    StepSeconds(1.0);
    Tap();
    EXPECT_EQ(Drain(), (std::vector<std::string>{"ok.press", "ok.release", "ok.complete"}));
}

TEST_F(CustomUIButtonTest, ASwitchedOffButtonIgnoresThePointerEntirely) {
    button->Interactouble = false;
    Tap();
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(GameObject::Find(CustomUIButton::CLICK_SOUND_OBJECT_NAME), nullptr);
    EXPECT_NEAR(ScaleX(), 1.0f, 1e-6f);
    button->Interactouble = true;
    // Follows the ignored tap at once. It is accepted because that tap never started the
    // stopwatch.
    Tap();
    EXPECT_EQ(Drain(), (std::vector<std::string>{"ok.press", "ok.release", "ok.complete"}))
        << "nothing was counted while switched off";
}

TEST_F(CustomUIButtonTest, ThePressPlaysTheClickOnItsOwnObjectThatGoesAfterTheClip) {
    InjectedClickClip() = Engine::AudioClip::Generated("DefaultButton", 0.5);
    HeadlessInput::Press(Script(CENTRE));
    StepFrames(1);
    GameObject* sound = GameObject::Find(CustomUIButton::CLICK_SOUND_OBJECT_NAME);
    // The lines below use the object and its source, so the test stops here if there is none.
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(button->audioSource);
    EXPECT_EQ(button->audioSource->gameObject(), sound);
    EXPECT_EQ(button->audioSource->clip(), InjectedClickClip().get());
    EXPECT_TRUE(button->audioSource->isPlaying());
    // The reference turns false once the object is destroyed, where the plain pointer could not
    // tell.
    Engine::Ref<GameObject> alive(sound);
    StepSeconds(1.4);  // the clip's 0.5 s plus 1 s, not yet
    EXPECT_TRUE(alive);
    // About 1.6 s have now passed since the press, beyond the 1.5 s at which the object goes.
    StepSeconds(0.2);
    EXPECT_FALSE(alive);
}

// The fixture clears the injected clip, so loading gives null and the sound is skipped before any
// object is made.
TEST_F(CustomUIButtonTest, WithoutTheClipAPressStillWorksSilently) {
    Tap();
    EXPECT_EQ(Drain(), (std::vector<std::string>{"ok.press", "ok.release", "ok.complete"}));
    EXPECT_EQ(GameObject::Find(CustomUIButton::CLICK_SOUND_OBJECT_NAME), nullptr);
    EXPECT_FALSE(button->audioSource);
}

TEST_F(CustomUIButtonTest, ReleasedOverAnotherButtonCompletesNeither) {
    // Centred 200 pixels below the middle, at screen height 360 - 200 = 160, where the pointer is
    // moved and lifted.
    CustomUIButton* other = MakeButton("other", {0, -200});
    Listen(other);
    StepFrames(1);
    HeadlessInput::Press(Script(CENTRE));
    HeadlessInput::Move(Script({640, 160}));
    HeadlessInput::Release(Script({640, 160}));
    StepFrames(3);
    // The lift goes to the button that took the press, which the pointer has left; the other one
    // hears nothing.
    EXPECT_EQ(Drain(), (std::vector<std::string>{"ok.press", "ok.release"}));
}

}  // namespace
}  // namespace Tovix::Module::Core
