/*
 * Feeds raw device events to InputBackend between frames and checks what Input reports to game
 * code afterwards. The fixture installs input on a fresh engine; a test then queues events, lets
 * StepFrames take them in and reads the state back. An event that would undo one already taken in
 * the same frame has to wait for the next frame, so short clicks, taps and key strokes stay
 * visible. The key name tests need no engine and only check the conversions between names and
 * codes. The last tests cover state that is dropped without a release: a pause, a lost mouse and
 * multi-touch switched off.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputModule.h"
#include "engine/testing/EngineTest.h"

namespace Engine {
namespace {

// What a device backend (the sdl one) sees: events arrive at any time between two frames.
class InputBackendTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallInput();
    }
};

TEST_F(InputBackendTest, AClickShorterThanAFrameIsSeenDownThenUpInTwoFrames) {
    // All four events arrive before a single frame. The first frame takes the move to 10 and the
    // press; if it took the release too, the button would be up again before game code could see
    // it down.
    InputBackend::MouseMove({10, 20});
    InputBackend::MouseButton(0, true);
    InputBackend::MouseMove({30, 40});
    InputBackend::MouseButton(0, false);
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition().x, 10.0f) << "the move after the press waits with the release";
    StepFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition().x, 30.0f);
    // One more frame with no events shows that the up flag lasts a single frame.
    StepFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputBackendTest, MovesWithinOneFrameCoalesceToTheLast) {
    InputBackend::MouseMove({1, 1});
    InputBackend::MouseMove({2, 2});
    // Both numbers have exact float values, so the plain equality checks below hold.
    InputBackend::MouseMove({3.5f, 4.25f});
    StepFrames(1);
    EXPECT_EQ(Input::mousePosition().x, 3.5f);
    EXPECT_EQ(Input::mousePosition().y, 4.25f);
}

TEST_F(InputBackendTest, ButtonsAreIndependentAndOutOfRangeButtonsAreNeverDown) {
    InputBackend::MouseButton(1, true);
    // Button 7 gets a real press event and must still read as up; -1 is only asked for.
    InputBackend::MouseButton(7, true);
    StepFrames(1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetMouseButton(-1));
}

TEST_F(InputBackendTest, ATapShorterThanAFrameBeginsInOneFrameAndEndsInTheNext) {
    // With no mouse present, mouse button 0 follows the first finger, which the GetMouseButton
    // checks below rely on.
    InputBackend::SetMousePresent(false);
    InputBackend::TouchDown(4, {50, 60});
    InputBackend::TouchUp(4, {55, 60});
    StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, ETouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position.x, 50.0f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, ETouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position.x, 55.0f);
    // The lift happened 5 pixels from the touch-down (55 - 50), and the ending frame reports that
    // distance although no move event was sent.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition.x, 5.0f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputBackendTest, TouchesAreListedInTheOrderTheyTouchedDown) {
    InputBackend::TouchDown(7, {1, 1});
    // This extra frame makes finger 7 older than the other two, so it reads Stationary while they
    // read Began. The ids 7, 3, 5 are out of numeric order on purpose: a list sorted by id would
    // give 3, 5, 7 and fail.
    StepFrames(1);
    InputBackend::TouchDown(3, {2, 2});
    InputBackend::TouchDown(5, {3, 3});
    StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(2).fingerId, 5);
    EXPECT_EQ(Input::GetTouch(0).phase, ETouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, ETouchPhase::Began);
}

TEST_F(InputBackendTest, AnyMovementHoweverSmallIsAMove) {
    InputBackend::TouchDown(0, {100, 100});
    StepFrames(1);
    // A float can tell 100.001 from 100, so a comparison with a wider tolerance would report
    // Stationary here.
    InputBackend::TouchMove(0, {100.001f, 100});
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, ETouchPhase::Moved);
    InputBackend::TouchMove(0, {100.5f, 100});
    InputBackend::TouchMove(0, {100.001f, 100});  // and back within the frame
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, ETouchPhase::Stationary) << "where it ended up is what counts";
}

TEST_F(InputBackendTest, WheelNotchesAddUpWithinAFrameAndLastOneFrame) {
    // The first argument is the vertical amount and the second the horizontal. Vertically 1 + 2 -
    // 0.25 + 0.25 gives 3, horizontally 0.5 + 0.25 gives 0.75, and the axis reads a tenth of the
    // vertical sum, 0.3.
    InputBackend::MouseWheel(1);
    InputBackend::MouseWheel(2);
    InputBackend::MouseWheel(-0.25f, 0.5f);  // a trackpad, both ways
    InputBackend::MouseWheel(0.25f, 0.25f);
    StepFrames(1);
    EXPECT_EQ(Input::mouseScrollDelta().y, 3.0f);
    EXPECT_EQ(Input::mouseScrollDelta().x, 0.75f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.3f);
    StepFrames(1);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputBackendTest, UnknownAxesAndTouchIndicesLogAndAnswerNothing) {
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    // The same call again: it must answer 0 as before but leave the error count at 1.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(CountLogged(ELogType::Error), 1) << "once per axis name";
    EXPECT_TRUE(Logged("Input axis Horizontal is not set up"));
    // No finger is down, so even index 0 is out of range. The answer carries finger id 0, which a
    // real finger can have as well, so callers have to go by touchCount.
    const Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_TRUE(LoggedContaining("Input.GetTouch: index 0 out of range"));
}

TEST_F(InputBackendTest, KeysGoDownAndUpAndAQuickTapIsSplitOverTwoFrames) {
    InputBackend::Key(EKeyCode::Alpha3, true);
    InputBackend::Key(EKeyCode::Alpha3, false);
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(EKeyCode::Alpha3));
    EXPECT_TRUE(Input::GetKey(EKeyCode::Alpha3));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetKey(EKeyCode::Alpha4));
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(EKeyCode::Alpha3));
    // In its up frame the key no longer counts as held.
    EXPECT_FALSE(Input::anyKey());
}

// One row: the test's name suffix, the text to read and the key expected from it, or nullopt when
// the text must be refused. PrintTo makes a failure show the row's name.
struct KeyNameCase {
    const char* name;
    const char* text;
    std::optional<EKeyCode> key;
    friend void PrintTo(const KeyNameCase& c, std::ostream* os) { *os << c.name; }
};

const KeyNameCase kKeyNames[] = {
    {"Escape", "Escape", EKeyCode::Escape}, {"DigitKey", "Alpha7", EKeyCode::Alpha7},
    {"LoneDigit", "7", EKeyCode::Alpha7},   {"Letter", "Q", EKeyCode::Q},
    {"FunctionKey", "F12", EKeyCode::F12},  {"CaseMatters", "escape", std::nullopt},
    {"Unknown", "Banana", std::nullopt},
};

class KeyNames : public ::testing::TestWithParam<KeyNameCase> {};

TEST_P(KeyNames, ReadAsTheCommonEngineSpellsThem) {
    EXPECT_EQ(KeyCodeFromName(GetParam().text), GetParam().key);
    // The way back is checked only for names longer than one character, because "7" reads as
    // Alpha7 but Alpha7 is never written as "7". The single letter Q is skipped along with it.
    if (GetParam().key && std::string(GetParam().text).size() > 1) {
        EXPECT_EQ(KeyCodeName(*GetParam().key), GetParam().text);
    }
}

// GoogleTest builds test names from these suffixes, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Input, KeyNames, ::testing::ValuesIn(kKeyNames),
                         [](const auto& info) { return std::string(info.param.name); });

// Records what it can see of the fingers when the app goes away.
class PauseWatcher : public Behaviour {
public:
    std::vector<int> touchCounts;
    std::vector<bool> buttonHeld;
    void OnApplicationPause(bool paused) override {
        // Resuming adds no record, so each entry stands for one pause. The reading has to happen
        // inside the handler, since the test is about what is already gone at that moment.
        if (!paused) return;
        touchCounts.push_back(Input::touchCount());
        buttonHeld.push_back(Input::GetMouseButton(0));
    }
};

TEST_F(InputBackendTest, GoingToTheBackgroundTakesTheFingersAwayBeforeAnyPauseHandler) {
    auto* watcher = GameObject::Create("watcher")->AddComponent<PauseWatcher>();
    InputBackend::SetMousePresent(false);
    InputBackend::TouchDown(0, {10, 10});
    StepFrames(1);
    ASSERT_TRUE(Input::GetMouseButton(0));
    Application::NotifyPause(true);
    // One element, not an empty list: the handler ran exactly once and saw zero fingers, with no
    // frame stepped since the pause.
    EXPECT_EQ(watcher->touchCounts, std::vector<int>{0});
    EXPECT_EQ(watcher->buttonHeld, std::vector<bool>{false});
    Application::NotifyPause(false);
    StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0) << "no ended or cancelled phase afterwards";
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputBackendTest, LosingTheMouseReleasesItsButtonsSilently) {
    InputBackend::MouseButton(0, true);
    StepFrames(1);
    InputBackend::SetMousePresent(false);
    // Read without stepping a frame: the loss of the mouse takes effect at once.
    EXPECT_FALSE(Input::mousePresent());
    EXPECT_FALSE(Input::GetMouseButton(0));
    InputBackend::MouseButton(0, true);  // a stray event from a device that is gone
    StepFrames(1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputBackendTest, SwitchingMultiTouchOffHidesAllButTheFirstFinger) {
    InputBackend::TouchDown(0, {1, 1});
    InputBackend::TouchDown(1, {2, 2});
    StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    // Finger 1 is already down and listed here, so the switch has to hide a finger in mid-touch,
    // and its next move must not bring it back.
    Input::SetMultiTouchEnabled(false);
    InputBackend::TouchMove(1, {3, 3});
    StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
}

}  // namespace
}  // namespace Engine
