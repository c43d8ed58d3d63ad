/*
 * Drives the popup manager in a headless engine: tests push popups with a track number and a
 * rewind flag, close them, and check which are shown, how many still count and whether the dim is
 * up. Open gives each popup a name and logs it in `closed` when its close actions run, which tells
 * a popup that was closed from one dropped by unwinding. Later tests step simulated time to follow
 * the scale-in, taps, the back key and toasts. Popups are held as raw pointers, so a test must not
 * read through one after it has left the stack.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modules/core/CustomUIButton.h"
#include "shell/popup/Define.h"
#include "shell/popup/PopupTest.h"
#include "shell/popup/SimpleOneButton.h"
#include "shell/popup/Toast.h"

namespace Tovix::Module::Popup::Testing {
namespace {

using Engine::Headless::HeadlessInput;

class PopupManagerTest : public PopupTest {
protected:
    // Tests pass -1 for a popup on no track; 0 and 1 are real tracks, on which a later popup
    // replaces an earlier one.
    PopupBase* Open(const char* name, int track, bool canRewind) {
        PopupBase* popup = Manager()->CreatePopup(EType::SimpleOneButton, {}, track, canRewind);
        popup->gameObject()->SetName(name);
        // The listener holds its own copy of the name, so it needs nothing from the popup that is
        // going away.
        popup->onDestroyed.AddListener(
            Engine::Action<>::Unowned([this, n = std::string(name)] { closed.push_back(n); }));
        return popup;
    }
    // Reads the popup's own active flag, so a hidden parent would not change the answer.
    static bool Shown(const PopupBase* popup) { return popup->gameObject()->activeSelf(); }
    static bool DimShown() { return Manager()->darkBg()->activeSelf(); }
    // Names in the order the close actions ran.
    std::vector<std::string> closed;
};

TEST_F(PopupManagerTest, PopupOnNoTrackStacksInFrontAndDimFollowsTheStack) {
    PopupBase* a = Open("A", 0, true);
    PopupBase* b = Open("B", -1, false);
    EXPECT_EQ(Manager()->ActiveCount(), 2);
    EXPECT_TRUE(Shown(a));
    EXPECT_TRUE(Shown(b));
    EXPECT_TRUE(DimShown());
    // Later siblings draw in front, and a difference of exactly one means that nothing sits
    // between the two popups.
    EXPECT_EQ(b->transform()->GetSiblingIndex(), a->transform()->GetSiblingIndex() + 1);

    Manager()->DestroyPopup();
    EXPECT_EQ(closed, std::vector<std::string>{"B"});
    EXPECT_TRUE(Shown(a));
    EXPECT_EQ(Manager()->Top(), a);
    // The dim has to outlive the first closing, since A is still open, and go with the last one.
    Manager()->DestroyPopup();
    EXPECT_EQ(Manager()->ActiveCount(), 0);
    EXPECT_FALSE(DimShown());
}

struct TrackCase {
    const char* name;
    bool firstCanRewind;
    int expectedLeft;  // popups left after closing the top one
    bool firstShownAgain;
    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const TrackCase& c, std::ostream* os) { *os << c.name; }
};

class TrackTest : public PopupManagerTest, public ::testing::WithParamInterface<TrackCase> {};

// Both cases start with A hidden under B and a count of 2. If A can rewind, closing B shows A
// again and leaves 1; if not, A goes with B and leaves 0.
TEST_P(TrackTest, SecondPopupOfATrackReplacesTheFirstAndClosingUnwinds) {
    const TrackCase& c = GetParam();
    PopupBase* a = Open("A", 0, c.firstCanRewind);
    Open("B", 0, false);
    EXPECT_FALSE(Shown(a)) << "a later popup of the track hides the one shown";
    EXPECT_EQ(Manager()->ActiveCount(), 2) << "hidden popups still count";

    Manager()->DestroyPopup();
    EXPECT_EQ(Manager()->ActiveCount(), c.expectedLeft);
    // When A was unwound too, its pointer no longer leads to a live popup, so A is read only in
    // the case where it comes back.
    if (c.firstShownAgain) {
        EXPECT_TRUE(Shown(a));
    }
    EXPECT_EQ(DimShown(), c.expectedLeft > 0);
    EXPECT_EQ(closed, std::vector<std::string>{"B"}) << "popups removed by unwinding run no close actions";
}

const TrackCase trackCases[] = {
    {"rewindable_first_comes_back", true, 1, true},
    {"non_rewindable_first_goes_too", false, 0, false},
};
// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Tracks, TrackTest, ::testing::ValuesIn(trackCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The stack is A, B, C on one track. Closing C also drops B, which cannot rewind, and stops at A,
// which can: 3 popups become 1.
TEST_F(PopupManagerTest, ClosingTheThirdOfATrackUnwindsToTheRewindableOne) {
    PopupBase* a = Open("A", 0, true);
    Open("B", 0, false);
    Open("C", 0, false);
    Manager()->DestroyPopup();
    EXPECT_EQ(Manager()->ActiveCount(), 1);
    EXPECT_EQ(Manager()->Top(), a);
    EXPECT_TRUE(Shown(a));
}

// The stack is Other on track 1, then A and B on track 0. Closing B drops A as well, but the
// unwinding ends at Other although that one cannot rewind either, because its track differs.
TEST_F(PopupManagerTest, UnwindingStopsAtAnotherTrack) {
    PopupBase* other = Open("Other", 1, false);
    PopupBase* a = Open("A", 0, false);
    Open("B", 0, false);
    EXPECT_TRUE(Shown(other)) << "a popup of another track is not replaced";
    EXPECT_FALSE(Shown(a));
    Manager()->DestroyPopup();
    EXPECT_EQ(Manager()->ActiveCount(), 1);
    EXPECT_EQ(Manager()->Top(), other);
    EXPECT_TRUE(Shown(other));
}

// Both popups carry the same number, -1, yet neither replaces the other: equal numbers count as a
// shared track only for real tracks.
TEST_F(PopupManagerTest, NoTrackPopupNeverHidesTheOneBelow) {
    PopupBase* a = Open("A", -1, false);
    PopupBase* b = Open("B", -1, false);
    EXPECT_TRUE(Shown(a));
    Manager()->DestroyPopup();
    EXPECT_EQ(Manager()->Top(), a);
    // The pointer is only compared, never followed, because B may already be destroyed.
    EXPECT_FALSE(b == Manager()->Top());
}

TEST_F(PopupManagerTest, CloseActionsRunAfterUnwindingWhileThePopupStillExists) {
    PopupBase* a = Open("A", 0, true);
    PopupBase* b = Open("B", 0, false);
    // Both flags start false, so the test also fails if the listener does not run at all.
    bool aShownWhenClosed = false;
    bool bAliveWhenClosed = false;
    b->onDestroyed.AddListener(Engine::Action<>(a, [&, a, b] {
        aShownWhenClosed = a->gameObject()->activeSelf();
        bAliveWhenClosed = !b->IsDestroyed();
    }));
    Manager()->DestroyPopup();
    EXPECT_TRUE(aShownWhenClosed);
    EXPECT_TRUE(bAliveWhenClosed);
}

// The callback runs inside CreatePopup while the scale is still 1. The scale is 0 by the time the
// call returns, and 0.3 seconds later it is back at 1.
TEST_F(PopupManagerTest, CallbackRunsOnceBeforeTheScaleIn) {
    int calls = 0;
    // No popup here has a scale of -1, so the value shows whether the callback wrote to it.
    float scaleSeen = -1;
    PopupBase* popup = Manager()->CreatePopup(EType::SimpleOneButton, PopupAction::Unowned([&](PopupBase* p) {
                                                  ++calls;
                                                  scaleSeen = p->transform()->localScale().x;
                                                  p->SetTitleText("hello");
                                              }));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(scaleSeen, 1.0f);
    EXPECT_FLOAT_EQ(popup->transform()->localScale().x, 0.0f);
    StepSeconds(0.3);
    EXPECT_NEAR(popup->transform()->localScale().x, 1.0f, 1e-4);
    EXPECT_EQ(static_cast<Scripts::Types::SimpleOneButton*>(popup)->titleText->text, "hello");
}

struct TypeCase {
    const char* name;
    EType type;
    friend void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }
};
class InvalidTypeTest : public PopupManagerTest, public ::testing::WithParamInterface<TypeCase> {};

// One popup is opened first so that the test can see a failed creation leave the stack and the dim
// as they were.
TEST_P(InvalidTypeTest, CreatesNothing) {
    Open("A", -1, false);
    EXPECT_EQ(Manager()->CreatePopup(GetParam().type), nullptr);
    EXPECT_TRUE(Logged("유효하지 않는 팝업 타입입니다. 팝업이 생성되지 않습니다."));
    EXPECT_EQ(Manager()->ActiveCount(), 1);
    EXPECT_TRUE(DimShown());
}
// Length serves as the number of types, so it is not a type that can be opened.
const TypeCase invalidTypes[] = {{"none", EType::None}, {"length", EType::Length}};
INSTANTIATE_TEST_SUITE_P(Types, InvalidTypeTest, ::testing::ValuesIn(invalidTypes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupManagerTest, DestroyOnEmptyStackWarns) {
    Manager()->DestroyPopup();
    EXPECT_TRUE(Logged("삭제할 팝업이 없습니다."));
}

TEST_F(PopupManagerTest, ExitButtonRunsTheCallersActionThenClosesTheTopPopup) {
    PopupBase* a = Open("A", -1, false);
    std::vector<std::string> journal;
    // The journal records the count at the moment of the action. A count of 1 proves that the
    // popup is still on the stack then, and the later count of 0 that the closing follows.
    a->SetExitButton(PopupAction::Unowned(
        [&](PopupBase*) { journal.push_back("exit with " + std::to_string(Manager()->ActiveCount())); }));
    Settle();
    Tap(a->exitButton.Get());
    EXPECT_EQ(journal, std::vector<std::string>{"exit with 1"});
    EXPECT_EQ(Manager()->ActiveCount(), 0);
}

TEST_F(PopupManagerTest, BackKeyClosesTheTopPopupThenTheOneBeneath) {
    Open("A", -1, false);
    Open("B", -1, false);
    Settle();
    HeadlessInput::KeyPress(Engine::EKeyCode::Escape);
    StepFrames(2);
    EXPECT_EQ(closed, std::vector<std::string>{"B"});
    // Waits as long as Settle does, so the press guard has run out before the second key.
    StepSeconds(1.1);
    HeadlessInput::KeyPress(Engine::EKeyCode::Escape);
    StepFrames(2);
    EXPECT_EQ(closed, (std::vector<std::string>{"B", "A"}));
}

TEST_F(PopupManagerTest, PopupsSurviveASceneChange) {
    Open("A", -1, false);
    // Lobby is built by the same function as Ward, so it brings its own camera and event system.
    Engine::SceneManager::LoadSceneNow("Lobby");
    StepFrames(2);
    EXPECT_EQ(Manager()->ActiveCount(), 1);
    EXPECT_NE(Manager()->Top(), nullptr);
    // A Ref to a destroyed object reads as null, so a canvas still tied to the old scene's camera
    // would fail here.
    EXPECT_NE(Manager()->popupCanvas()->worldCamera.Get(), nullptr) << "the canvas follows the new camera";
}

TEST_F(PopupManagerTest, HideExitButtonLeavesItsObjectButNotItsImage) {
    PopupBase* a = Open("A", -1, false);
    a->HideExitButton();
    EXPECT_TRUE(a->exitButton->gameObject()->activeSelf());
    EXPECT_FALSE(a->exitButton->GetComponent<Engine::Image>()->enabled());
    // HideExitButton only turned the image off; this call switches the whole object off.
    a->SetActiveExitButton(false);
    EXPECT_FALSE(a->exitButton->gameObject()->activeSelf());
}

// ---- toasts ----

TEST_F(PopupManagerTest, ToastStaysTwoSecondsFadesAndCallsBackOnce) {
    // With one popup open, the count check below can tell whether the toast was added to the
    // stack.
    Open("A", -1, false);
    Toast* toast = Manager()->CreateToast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->transform()->parent(), Manager()->toastRoot());
    EXPECT_EQ(static_cast<Engine::RectTransform*>(toast->transform())->anchoredPosition().y,
              Define::TOAST_BOTTOM_PADDING);
    EXPECT_EQ(Manager()->ActiveCount(), 1) << "a toast is never on the popup stack";
    toast->Build();
    int calls = 0;
    // The toast destroys itself, so its end is watched through a Ref, which turns null, and the
    // raw pointer is not used after that.
    Engine::Ref<Toast> alive = toast;
    toast->Show("saved", Engine::Action<>::Unowned([&] { ++calls; }));
    EXPECT_EQ(toast->msgText()->text, "saved");
    // The waits add up to three moments: at 1.95 seconds the background still has its full alpha,
    // at 2.15 the text is partly faded, and at 2.35 the toast is gone and has called back.
    StepSeconds(1.95);
    EXPECT_NEAR(toast->background()->color.a, 178.0f / 255.0f, 1e-3);
    StepSeconds(0.2);
    EXPECT_GT(toast->msgText()->color.a, 0.0f);
    EXPECT_LT(toast->msgText()->color.a, 1.0f);
    StepSeconds(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(alive);
    // One more second would reveal a callback that fires again.
    StepSeconds(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(PopupManagerTest, ToastsDrawInFrontOfPopupsAndLaterToastsInFront) {
    Toast* first = Manager()->CreateToast();
    Toast* second = Manager()->CreateToast();
    EXPECT_EQ(second->transform()->GetSiblingIndex(), first->transform()->GetSiblingIndex() + 1);
    // The roots themselves are compared, so toasts stay in front of popups whatever the order in
    // which they were made.
    EXPECT_GT(Manager()->toastRoot()->GetSiblingIndex(), Manager()->popupRoot()->GetSiblingIndex());
    EXPECT_FALSE(Manager()->darkBg()->activeSelf()) << "toasts leave the dim alone";
}

TEST_F(PopupManagerTest, ToastWarningsAndThreeArgumentShow) {
    Toast* toast = Manager()->CreateToast();
    // Show before Build logs a warning but still takes the duration and runs its course.
    toast->Show("early", 0.5f);
    EXPECT_TRUE(Logged("Toast를 생성후 호출하세요."));
    EXPECT_TRUE(Logged("show toast"));
    EXPECT_FLOAT_EQ(toast->showDuration(), 0.5f);
    Engine::Ref<Toast> alive = toast;
    // 0.5 seconds of showing leave 0.35 for the fade, the same margin as in the two-second test.
    StepSeconds(0.85);
    EXPECT_FALSE(alive);

    Toast* again = Manager()->CreateToast();
    again->Build();
    again->Build();
    EXPECT_TRUE(Logged("이미 생성되었습니다."));
}

}  // namespace
}  // namespace Tovix::Module::Popup::Testing
