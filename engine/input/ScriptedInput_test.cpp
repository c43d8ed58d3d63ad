/*
 * Queues pointer, touch, key and wheel input through HeadlessInput and checks what a game
 * component sees of it frame by frame. The fixture adds a Probe whose Update records the pointer
 * and the touches; a test queues its events, steps the frames it expects and compares the
 * recording. Scripted points count y from the top of the screen while Input counts from the
 * bottom, so an expected y is the screen height minus the scripted one. The later tests load timed
 * text scripts, whose lines wait for engine time, and check that a faulty script is refused with a
 * message naming the line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/Recorder.h"

namespace Engine {
namespace {

using Headless::HeadlessInput;

// What game code sees of the pointer in its per-frame step, frame by frame.
struct PointerFrame {
    bool down = false, held = false, up = false;
    float x = 0, y = 0;  // origin bottom left
    // Compares the floats exactly, which works because the points used in these tests come out as
    // whole pixels.
    bool operator==(const PointerFrame&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const PointerFrame& f) {
        return os << "{down " << f.down << " held " << f.held << " up " << f.up << " at " << f.x << "," << f.y << "}";
    }
};

// The touches of one frame. The two lists run in parallel: entry i of both comes from GetTouch(i),
// and the printing below relies on their equal length.
struct TouchFrame {
    std::vector<int> fingers;
    std::vector<ETouchPhase> phases;
    bool operator==(const TouchFrame&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const TouchFrame& f) {
        os << "{";
        for (size_t i = 0; i < f.fingers.size(); ++i) os << f.fingers[i] << ":" << static_cast<int>(f.phases[i]) << " ";
        return os << "}";
    }
};

// Each Update adds exactly one entry to each of the three lists, so the same index means the same
// frame in all of them.
class Probe : public Behaviour {
public:
    std::vector<PointerFrame> pointer;
    std::vector<TouchFrame> touches;
    std::vector<Vector2> firstTouchDelta;
    void Update() override {
        const Vector3 p = Input::mousePosition();
        pointer.push_back(
            {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0), p.x, p.y});
        TouchFrame t;
        for (int i = 0; i < Input::touchCount(); ++i) {
            t.fingers.push_back(Input::GetTouch(i).fingerId);
            t.phases.push_back(Input::GetTouch(i).phase);
        }
        touches.push_back(t);
        // (-1, -1) marks a frame without fingers, to tell it from a finger that did not move,
        // which gives (0, 0).
        firstTouchDelta.push_back(Input::touchCount() ? Input::GetTouch(0).deltaPosition : Vector2(-1, -1));
    }
};

class ScriptedInputTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The journal is shared through a global accessor; clearing it keeps lines of an earlier
        // test out of the pause test's reading.
        Testing::Journal().clear();
        HeadlessInput::Install();
        probe = GameObject::Create("probe")->AddComponent<Probe>();
        StepFrames(1);  // the probe starts; its records begin with the next frame
        // Dropping whatever frame 1 recorded makes index 0 stand for frame 2. The timed script
        // test counts on this when it turns frame numbers into indices.
        probe->pointer.clear();
        probe->touches.clear();
        probe->firstTouchDelta.clear();
    }
    Probe* probe = nullptr;
};

// The screen is 1280 x 720: a top-left y of 620 is a bottom-left y of 100.
struct PointerCase {
    const char* name;
    bool mousePresent;
    // A function, not a list of events, because the events may only be queued once the fixture has
    // installed the headless input.
    std::function<void()> script;
    // What the probe must record, one entry per frame; its length also decides how many frames are
    // stepped.
    std::vector<PointerFrame> frames;
    friend void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }
};

// Shared by the mouse case and the touch case, since game code must not be able to tell the two
// apart. The last row shows that the up flag is gone one frame after the release.
const std::vector<PointerFrame> kPressDragRelease = {
    {true, true, false, 100, 100},   // press
    {false, true, false, 150, 100},  // dragged
    {false, true, false, 150, 100},  // a move to where it already was: no movement
    {false, false, true, 150, 100},  // release
    {false, false, false, 150, 100},
};

const PointerCase kPointerCases[] = {
    {"MousePressDragRelease", true,
     [] {
         HeadlessInput::Press({100, 620});
         HeadlessInput::Move({150, 620});
         HeadlessInput::Move({150, 620});
         HeadlessInput::Release({150, 620});
     },
     kPressDragRelease},
    {"WithoutAMouseButtonZeroFollowsTheFirstTouch", false,
     [] {
         HeadlessInput::Press({100, 620});
         HeadlessInput::Move({150, 620});
         HeadlessInput::Move({150, 620});
         HeadlessInput::Release({150, 620});
     },
     kPressDragRelease},
    {"IdleFramesHoldThePressWhereItIs",
     true,
     [] {
         HeadlessInput::Press({10, 700});
         // Two frames without events push the release to the fourth frame. The pointer stays at y
         // 20, which is 720 - 700.
         HeadlessInput::Idle(2);
         HeadlessInput::Release({10, 700});
     },
     {{true, true, false, 10, 20},
      {false, true, false, 10, 20},
      {false, true, false, 10, 20},
      {false, false, true, 10, 20}}},
    {"MouseMovesWithoutAButtonAreNoPress",
     true,
     [] {
         // These two moves take a frame each, unlike raw InputBackend moves, which merge into the
         // last one when they arrive within a frame. The third expected frame has no event and
         // keeps the last position.
         HeadlessInput::Move({1, 1});
         HeadlessInput::Move({2, 2});
     },
     {{false, false, false, 1, 719}, {false, false, false, 2, 718}, {false, false, false, 2, 718}}},
    {"AReleaseAwayFromThePressIsSeenWhereItHappened",
     false,
     [] {
         HeadlessInput::Press({0, 0});
         // The opposite corner: y 720 from the top is 0 from the bottom, and the up frame already
         // reports the new position.
         HeadlessInput::Release({1280, 720});
     },
     {{true, true, false, 0, 720}, {false, false, true, 1280, 0}, {false, false, false, 1280, 0}}},
};

// The fixture already derives from GoogleTest's Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ScriptedPointer : public ScriptedInputTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(ScriptedPointer, GivesOneStatePerFrameToThePerFrameSteps) {
    const PointerCase& c = GetParam();
    HeadlessInput::SetMousePresent(c.mousePresent);
    c.script();
    StepFrames(static_cast<int>(c.frames.size()));
    EXPECT_EQ(probe->pointer, c.frames);
    // Nothing may be left waiting, so a list of expected frames that stops before the script does
    // fails here even if all its rows match.
    EXPECT_EQ(HeadlessInput::queuedFrames(), 0);
}

INSTANTIATE_TEST_SUITE_P(Input, ScriptedPointer, ::testing::ValuesIn(kPointerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One row: whether several fingers may be seen, the events to queue and the touches expected in
// each frame. The rows end with an empty frame to show that a finger leaves the list after its
// Ended or Canceled frame.
struct TouchCase {
    const char* name;
    bool multiTouch;
    std::function<void()> script;
    std::vector<TouchFrame> frames;
    friend void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }
};

using P = ETouchPhase;

const TouchCase kTouchCases[] = {
    {"OneFingerDragMovesOnlyWhenItMoves",
     true,
     [] {
         HeadlessInput::TouchBegin(0, {10, 10});
         HeadlessInput::TouchMove(0, {20, 10});
         // A move to the same place is an event but no movement, so it reads Stationary just like
         // the idle frame after it.
         HeadlessInput::TouchMove(0, {20, 10});
         HeadlessInput::Idle();
         HeadlessInput::TouchEnd(0, {20, 10});
     },
     {{{0}, {P::Began}},
      {{0}, {P::Moved}},
      {{0}, {P::Stationary}},
      {{0}, {P::Stationary}},
      {{0}, {P::Ended}},
      {{}, {}}}},
    {"CancelEndsTheTouch",
     true,
     [] {
         HeadlessInput::TouchBegin(3, {10, 10});
         HeadlessInput::TouchCancel(3);
     },
     {{{3}, {P::Began}}, {{3}, {P::Canceled}}, {{}, {}}}},
    {"SecondFingerWithMultiTouchOn",
     true,
     [] {
         // Events of different fingers share a frame; a finger that already has an event in the
         // latest frame opens a new one. So both begins fall in frame 1, finger 1's move opens
         // frame 2 and finger 0's lift joins it, and finger 1's lift opens frame 3.
         HeadlessInput::TouchBegin(0, {10, 10});
         HeadlessInput::TouchBegin(1, {50, 50});
         HeadlessInput::TouchMove(1, {60, 50});
         HeadlessInput::TouchEnd(0, {10, 10});
         HeadlessInput::TouchEnd(1, {60, 50});
     },
     {{{0, 1}, {P::Began, P::Began}}, {{0, 1}, {P::Ended, P::Moved}}, {{1}, {P::Ended}}, {{}, {}}}},
    {"SecondFingerWithMultiTouchOffIsNeverSeen",
     false,
     [] {
         HeadlessInput::TouchBegin(0, {10, 10});
         // Hidden or not, finger 1 takes part in the sharing of frames: its second move opens
         // frame 3, which finger 2's begin joins, and its lift opens frame 4, which finger 2's
         // lift joins.
         HeadlessInput::TouchBegin(1, {50, 50});
         HeadlessInput::TouchMove(1, {60, 50});
         HeadlessInput::TouchEnd(0, {10, 10});
         HeadlessInput::TouchMove(1, {70, 50});   // still down after the first lifted: still unseen
         HeadlessInput::TouchBegin(2, {90, 90});  // a new first finger is seen again
         HeadlessInput::TouchEnd(1, {70, 50});
         HeadlessInput::TouchEnd(2, {90, 90});
     },
     {{{0}, {P::Began}}, {{0}, {P::Ended}}, {{2}, {P::Began}}, {{2}, {P::Ended}}, {{}, {}}}},
};

class ScriptedTouches : public ScriptedInputTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(ScriptedTouches, AreListedWithTheirPhasesFrameByFrame) {
    const TouchCase& c = GetParam();
    HeadlessInput::SetMousePresent(false);
    Input::SetMultiTouchEnabled(c.multiTouch);
    c.script();
    StepFrames(static_cast<int>(c.frames.size()));
    EXPECT_EQ(probe->touches, c.frames);
}

INSTANTIATE_TEST_SUITE_P(Input, ScriptedTouches, ::testing::ValuesIn(kTouchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptedInputTest, TouchDeltasAreTheMovementSinceTheLastFrame) {
    HeadlessInput::SetMousePresent(false);
    HeadlessInput::TouchBegin(0, {10, 10});
    HeadlessInput::TouchMove(0, {25, 4});
    // Lifted exactly where it last was, so the ending frame has a zero delta. A lift elsewhere
    // would show up as movement.
    HeadlessInput::TouchEnd(0, {25, 4});
    StepFrames(3);
    ASSERT_EQ(probe->firstTouchDelta.size(), 3u);
    EXPECT_EQ(probe->firstTouchDelta[0], Vector2(0, 0));
    EXPECT_EQ(probe->firstTouchDelta[1], Vector2(15, 6)) << "top-left y 10 to 4 is upwards";
    EXPECT_EQ(probe->firstTouchDelta[2], Vector2(0, 0));
}

TEST_F(ScriptedInputTest, WithoutAMouseTheMouseFollowsTheFirstFingerAndIgnoresTheOthers) {
    HeadlessInput::SetMousePresent(false);
    HeadlessInput::TouchBegin(0, {100, 620});
    HeadlessInput::TouchBegin(1, {500, 620});
    HeadlessInput::TouchMove(1, {600, 620});
    HeadlessInput::TouchEnd(0, {120, 620});
    HeadlessInput::TouchMove(1, {700, 620});  // the first finger is up: the mouse stays released
    HeadlessInput::TouchCancel(1);
    // Frame 1 has both begins, frame 2 finger 1's move and finger 0's lift at 120, frame 3 finger
    // 1's second move and frame 4 its cancel. The 600 and 700 of finger 1 must not appear in any
    // recorded position.
    StepFrames(4);
    const std::vector<PointerFrame> expected = {
        {true, true, false, 100, 100},
        {false, false, true, 120, 100},
        {false, false, false, 120, 100},
        {false, false, false, 120, 100},
    };
    EXPECT_EQ(probe->pointer, expected);
}

TEST_F(ScriptedInputTest, CancellingTheFollowedFingerReleasesTheMouseButton) {
    HeadlessInput::SetMousePresent(false);
    HeadlessInput::Press({300, 300});
    // Without a mouse, Press puts down finger 0, so cancelling touch 0 ends that press.
    HeadlessInput::TouchCancel(0);
    StepFrames(2);
    ASSERT_EQ(probe->pointer.size(), 2u);
    EXPECT_TRUE(probe->pointer[0].down);
    EXPECT_TRUE(probe->pointer[1].up);
}

TEST_F(ScriptedInputTest, WorldPointsGoThroughTheCameraConversion) {
    // No conversion is set yet, so this press must log and queue nothing; a queued one would add a
    // frame to the recording below.
    HeadlessInput::PressWorld({1, 2, 0});
    EXPECT_TRUE(LoggedContaining("no world-to-screen conversion"));
    EXPECT_EQ(HeadlessInput::queuedFrames(), 0);
    // An orthographic camera of size 5 at the origin on 1280 x 720: 72 pixels per unit.
    HeadlessInput::SetWorldToScreen([](const Vector3& w) { return Vector2(640 + 72 * w.x, 360 + 72 * w.y); });
    // (1, 2) becomes 640 + 72 = 712 and 360 + 144 = 504. The conversion's result already counts
    // from the bottom, so the expected y is not flipped.
    HeadlessInput::PressWorld({1, 2, 0});
    HeadlessInput::MoveWorld({-1, 0, 0});
    HeadlessInput::ReleaseWorld({-1, 0, 0});
    StepFrames(3);
    const std::vector<PointerFrame> expected = {
        {true, true, false, 712, 504}, {false, true, false, 568, 360}, {false, false, true, 568, 360}};
    EXPECT_EQ(probe->pointer, expected);
}

TEST_F(ScriptedInputTest, TopLeftPointsFollowTheScreenHeight) {
    Screen::SetSize(800, 600);
    HeadlessInput::Press({10, 50});
    StepFrames(1);
    // 600 - 50 = 550: the flip has to use the current height, as a fixed 720 would give 670.
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 550, 0));
}

TEST_F(ScriptedInputTest, KeysWheelAndTheBackKey) {
    HeadlessInput::Wheel(-2);
    HeadlessInput::Back();  // joins the wheel's frame; its key-up takes the next
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(EKeyCode::Escape));
    // Two notches down read as -0.2 on the axis, a tenth per notch.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), -0.2f);
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(EKeyCode::Escape));
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    HeadlessInput::KeyDown(EKeyCode::Alpha1);
    // Only the first of these frames has an event; the key must stay held through the others until
    // its KeyUp.
    StepFrames(3);
    EXPECT_TRUE(Input::GetKey(EKeyCode::Alpha1));
    HeadlessInput::KeyUp(EKeyCode::Alpha1);
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(EKeyCode::Alpha1));
}

// The script text also holds a comment line, a comment after an action and an empty line, which
// the loader has to skip.
TEST_F(ScriptedInputTest, ScriptLinesApplyAtTheFirstFrameThatReachesTheirTime) {
    // The probe's records start at frame 2 (0.0333 s).
    ASSERT_TRUE(
        HeadlessInput::LoadScript("# tap the play button, then drag\n"
                                  "0.5 press 100 200\n"
                                  "0.5 move 110 200   # same time: the next frame\n"
                                  "\n"
                                  "1 release 110 200\n"));
    StepFrames(59);  // to 1.0 s
    // Takes an engine frame number. At 60 frames per second 0.5 s is frame 30, found at index 28,
    // and 1 s is frame 60, the last one stepped. The move shares the press's time but has to wait
    // for frame 31.
    auto at = [&](int frame) { return probe->pointer[static_cast<size_t>(frame - 2)]; };
    EXPECT_EQ(at(29), (PointerFrame{false, false, false, 0, 0}));
    EXPECT_EQ(at(30), (PointerFrame{true, true, false, 100, 520}));
    EXPECT_EQ(at(31), (PointerFrame{false, true, false, 110, 520}));
    EXPECT_EQ(at(59), (PointerFrame{false, true, false, 110, 520}));
    EXPECT_EQ(at(60), (PointerFrame{false, false, true, 110, 520}));
}

TEST_F(ScriptedInputTest, ScriptedPauseAndResumeReachThePauseHandlers) {
    // Keeps the recorder's per-frame update lines out of the journal.
    GameObject::Create("app")->AddComponent<Testing::Recorder>()->recordUpdates = false;
    auto pauses = [] {
        std::vector<std::string> out;
        for (const std::string& line : Testing::Journal())
            if (line.find("Pause") != std::string::npos) out.push_back(line);
        return out;
    };
    ASSERT_TRUE(HeadlessInput::LoadScript("0.1 pause\n0.2 resume\n"));
    StepFrames(4);  // frames 2 to 5
    EXPECT_TRUE(pauses().empty());
    // Frame 6 is the first to reach 0.1 s.
    StepFrames(1);
    EXPECT_EQ(pauses(), std::vector<std::string>{"app.Pause(true)"});
    // Frames 7 to 12, the last of which reaches 0.2 s. Script time has to go on while the app is
    // paused, or the resume line would never come due.
    StepFrames(6);
    EXPECT_EQ(pauses(), (std::vector<std::string>{"app.Pause(true)", "app.Pause(false)"}));
}

// One row: a script with a faulty line and the full message expected for it, both in the error
// string and in the log.
struct BadLineCase {
    const char* name;
    const char* script;
    const char* error;
    friend void PrintTo(const BadLineCase& c, std::ostream* os) { *os << c.name; }
};

const BadLineCase kBadLines[] = {
    {"NoTime", "press 1 2", "input script line 1: expected a time in seconds, got \"press\""},
    {"NegativeTime", "-1 press 1 2", "input script line 1: expected a time in seconds, got \"-1\""},
    {"UnknownAction", "1 press 1 2\n2 jump", "input script line 2: unknown action \"jump\""},
    {"MissingCoordinate", "1 press 5", "input script line 1: \"press\" needs X Y or an object's name"},
    {"CoordinateNotANumber", "1 move 5 y", "input script line 1: \"move\" needs X Y or an object's name"},
    {"UnknownKey", "\n\n1 key Banana", "input script line 3: \"key\" needs a key name"},
    {"ExtraWords", "1 pause now", "input script line 1: \"pause\" takes nothing more"},
    {"TimeAlone", "1", "input script line 1: no action after the time"},
    {"TimeNotANumber", "1 press 1 2\nnan press 3 4\n3 release 3 4",
     "input script line 2: expected a time in seconds, got \"nan\""},
    {"TimeInfinite", "inf press 1 2", "input script line 1: expected a time in seconds, got \"inf\""},
    {"CoordinateNotFinite", "1 press nan 2", "input script line 1: \"press\" needs X Y or an object's name"},
};

class BadScriptLines : public ScriptedInputTest, public ::testing::WithParamInterface<BadLineCase> {};

TEST_P(BadScriptLines, LoadNothingAndSayWhichLine) {
    std::string error;
    EXPECT_FALSE(HeadlessInput::LoadScript(GetParam().script, &error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_TRUE(Logged(GetParam().error));
    // Runs to 2.5 s, well past the good lines at 1 s. Had any of them been kept, its press would
    // show up as held in the recording.
    StepFrames(150);
    EXPECT_FALSE(std::any_of(probe->pointer.begin(), probe->pointer.end(), [](const PointerFrame& f) {
        return f.held;
    })) << "not even the good lines before the bad one";
}

INSTANTIATE_TEST_SUITE_P(Input, BadScriptLines, ::testing::ValuesIn(kBadLines),
                         [](const auto& info) { return std::string(info.param.name); });

// Holds strings, not literals, because the folder's path and its message are only known at run
// time. That is also why the rows are local to the test.
struct BadFileCase {
    const char* name;
    std::string path;
    std::string error;
    friend void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }
};

TEST_F(ScriptedInputTest, AScriptFileThatCannotBeReadIsAnError) {
    const std::string folder = ::testing::TempDir();
    const BadFileCase cases[] = {
        {"missing", "/nonexistent/first_run.input", "input script: cannot read \"/nonexistent/first_run.input\""},
        {"a folder", folder, "input script: \"" + folder + "\" is a folder, not a script"},
    };
    for (const auto& c : cases) {
        // Both rows run in one test, so a failure needs the row's name attached.
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(HeadlessInput::LoadScriptFile(c.path, &error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace Engine
