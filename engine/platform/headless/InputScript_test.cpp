// Play scripts that wait for what a player would see and aim at objects that move, frame by
// frame on the virtual clock.
#include "engine/platform/headless/InputScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/testing/EngineTest.h"

namespace Engine::Headless {
namespace {

// Time is a sum of frame steps in floating point, so the product is rounded: 60.9999 must count as
// frame 61, where truncation would give 60.
int FrameNow() { return static_cast<int>(std::lround(Time::unscaledTimeAsDouble() * 60)); }

// What game code sees of the mouse: "FRAME down X,Y", "FRAME up X,Y" and, with `moves`,
// "FRAME at X,Y" for every frame it is held (origin bottom left).
class Pointer : public Behaviour {
public:
    std::vector<std::string> seen;
    bool moves = false;
    // Writes at most one entry a frame. The press and release branches come before the held one,
    // so a press frame is logged as "down" and not also as "at".
    void Update() override {
        const Vector3 p = Input::mousePosition();
        const std::string where = std::to_string(static_cast<int>(std::lround(p.x))) + "," +
                                  std::to_string(static_cast<int>(std::lround(p.y)));
        const std::string frame = std::to_string(FrameNow());
        if (Input::GetMouseButtonDown(0)) {
            seen.push_back(frame + " down " + where);
        } else if (Input::GetMouseButtonUp(0)) {
            seen.push_back(frame + " up " + where);
        } else if (moves && Input::GetMouseButton(0)) {
            seen.push_back(frame + " at " + where);
        }
    }
};

using Seen = std::vector<std::string>;

// Drives scripts through HeadlessInput and reads the result from the Pointer's log. The tests take
// the part of the game: `flags` decides when a wait is met and `places` where a name is on screen.
class InputScriptTest : public Testing::EngineTest {
protected:
    // Tests with several cases call this again on the same fixture, so the maps are emptied by
    // hand. The wait kind and the aim last only until the engine is reset, hence they are
    // registered each time, before a script that uses them is loaded.
    void SetUp() override {
        EngineTest::SetUp();
        HeadlessInput::Install();
        HeadlessInput::SetMousePresent(true);
        flags.clear();
        places.clear();
        // "wait flag NAME": the test raises the flag between frames.
        InputScript::AddWaitKind(
            "flag",
            [this](const std::vector<std::string>& words, std::string& error) -> std::optional<InputScript::WaitCheck> {
                // Refuses while the script is parsed, before anything runs. The parser puts the
                // line and the wait's kind in front of this text, as the last test's "wait flag a
                // b" case shows.
                if (words.size() != 1) {
                    error = "needs a flag's name";
                    return std::nullopt;
                }
                const std::string name = words[0];
                // The name is copied into the check because `words` is only a reference for the
                // duration of the call. A flag the test has not set reads as false, since
                // operator[] adds it that way.
                return [this, name] { return flags[name]; };
            });
        // Objects the test places on screen, at pixels from the bottom left.
        InputScript::SetAim([this](const std::string& name) -> std::optional<Vector2> {
            auto it = places.find(name);
            if (it == places.end()) return std::nullopt;
            return it->second;
        });
        pointer = GameObject::Create("pointer")->AddComponent<Pointer>();
    }

    // Reports the parser's message on failure and also returns the result, so that callers can
    // stop with ASSERT_TRUE instead of stepping without a script.
    bool Load(const std::string& script) {
        std::string error;
        const bool loaded = HeadlessInput::LoadScript(script, &error);
        EXPECT_TRUE(loaded) << error;
        return loaded;
    }
    // Steps to the end of frame `frame` (60 a second).
    void StepToFrame(int frame) { StepFrames(frame - FrameNow()); }

    // Both maps are looked up at the moment a check or an aim is asked, not at load, so a test can
    // change them between steps and the next frame sees it.
    std::map<std::string, bool> flags;
    std::map<std::string, Vector2> places;
    Pointer* pointer = nullptr;
};

// Times with a plus count from the frame that saw the flag, not from the line before: 61 + 30 = 91
// for +0.5 and 61 + 36 = 97 for +0.6. Overdue absolute lines are sorted by time, so the press of
// 0.2 goes first at frame 61, and the release follows one frame later instead of sharing its
// frame. A flag that is up from the start is seen at frame 1, which gives 1 + 30 = 31.
TEST_F(InputScriptTest, LinesAfterAWaitRunFromTheFrameThatSawIt) {
    // The flag goes up after frame 60; frame 61 sees it. The screen is 720 high: a top-left y of
    // 700 is a bottom-left y of 20.
    struct Case {
        const char* name;
        const char* script;
        Seen seen;
    } cases[] = {
        {"relative to the wait",
         "wait flag a\n+0.5 press 10 700\n+0.6 release 10 700\n",
         {"91 down 10,20", "97 up 10,20"}},
        {"an absolute time that passed runs at once, in order",
         "wait flag a\n0.3 release 10 700\n0.2 press 10 700\n",
         {"61 down 10,20", "62 up 10,20"}},
        {"an absolute time still to come is kept",
         "wait flag a\n2 press 10 700\n2.1 release 10 700\n",
         {"120 down 10,20", "126 up 10,20"}},
        {"before the first wait, times count from the start",
         "+0.5 press 10 700\nwait flag a\n+0 release 10 700\n",
         {"30 down 10,20", "61 up 10,20"}},
        {"a wait met at the first frame counts from there",
         "wait flag b\n+0.5 tap 10 700\n",
         {"31 down 10,20", "37 up 10,20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a clock at frame 0 and an empty log. TearDown comes first because gtest
        // has already run SetUp once, and the last SetUp is matched by gtest's own TearDown.
        TearDown();
        SetUp();
        // Must follow SetUp, which clears the flags.
        flags["b"] = true;
        ASSERT_TRUE(Load(c.script));
        StepToFrame(60);
        flags["a"] = true;
        StepToFrame(150);
        EXPECT_EQ(pointer->seen, c.seen);
        EXPECT_EQ(HeadlessInput::scriptFailure(), "");
    }
}

// The first wait begins at frame 1, and 20 s are 1200 frames, so it fails at 1201. In the second
// case the tap presses at frame 60 and releases at 66; only then does the wait begin, and 2.5 s
// are 150 frames, so it fails at 216. The line in the message counts comments and blank lines too,
// which makes it 3 in the first case.
TEST_F(InputScriptTest, AWaitThatNeverComesFailsTheScriptWithItsLineAndNothingAfterItRuns) {
    struct Case {
        const char* name;
        const char* script;
        int failsAt;  // frame
        const char* failure;
    } cases[] = {
        {"the default time-out", "# waits\n\nwait flag never\n+0 press 10 10\n", 1201,
         "input script line 3: gave up on \"wait flag never\" after 20.00 s"},
        {"its own time-out, counted from when the lines above it ran", "1 tap 5 5\nwait flag never within 2.5\n",
         66 + 150, "input script line 2: gave up on \"wait flag never\" after 2.50 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_TRUE(Load(c.script));
        // Stopping one frame short pins the time-out to an exact frame; a wait that gives up early
        // is caught here.
        StepToFrame(c.failsAt - 1);
        EXPECT_EQ(HeadlessInput::scriptFailure(), "");
        StepToFrame(c.failsAt);
        EXPECT_EQ(HeadlessInput::scriptFailure(), c.failure);
        EXPECT_TRUE(Logged(c.failure));
        // Raising the flag too late must not revive the script. The touches are compared with
        // their number at the failure, not with zero, because the second case has already logged
        // its tap.
        flags["never"] = true;
        const size_t touches = pointer->seen.size();
        StepToFrame(c.failsAt + 60);
        EXPECT_EQ(pointer->seen.size(), touches) << "a failed script plays on";
    }
}

// The name is looked up when the line is fed: the Fly moves after frame 59, and the press at frame
// 60 lands on the new place. Aimed positions already count from the bottom left, so they arrive
// unflipped, unlike typed pixels. A name in quotes means the same as one without.
TEST_F(InputScriptTest, NamedTouchesLandWhereTheObjectIsInTheFrameTheyAreFed) {
    places["Fly"] = {100, 100};
    places["Jar"] = {400, 300};
    ASSERT_TRUE(Load("1 press Fly\n1.5 release \"Fly\"\n2 tap Jar\n"));
    StepToFrame(59);
    places["Fly"] = {120, 90};  // it flew on before the press reached it
    StepToFrame(89);
    places["Fly"] = {200, 50};
    StepToFrame(130);
    EXPECT_EQ(pointer->seen, (Seen{"60 down 120,90", "90 up 200,50", "120 down 400,300", "126 up 400,300"}));
}

// Each move goes a share of the way from the start at 100 to where the target is in that frame.
// Frame 61 is a third of the way to 400, so 200; then the target jumps to 700, and frame 62 is two
// thirds of the way there, 100 + 400 = 500. Frame 63 arrives, and the release has frame 64 to
// itself.
TEST_F(InputScriptTest, ADragFollowsItsTargetFrameByFrameAndLetsGoOnIt) {
    places["Tool"] = {100, 100};
    places["Mouth"] = {400, 100};
    pointer->moves = true;
    ASSERT_TRUE(Load("1 drag Tool Mouth 0.05\n"));  // three moves, one a frame
    StepToFrame(61);
    places["Mouth"] = {700, 100};  // she turned her head
    StepToFrame(70);
    EXPECT_EQ(pointer->seen,
              (Seen{"60 down 100,100", "61 at 200,100", "62 at 500,100", "63 at 700,100", "64 up 700,100"}));
}

// Loading succeeds although nothing is called Patient, because names are resolved only when their
// line is due. The move fails at frame 36, so the release due at frame 42 is not fed and the log
// keeps just the press.
TEST_F(InputScriptTest, ATouchAtAnObjectThatIsNotOnScreenFailsTheScript) {
    places["Tool"] = {100, 100};
    ASSERT_TRUE(Load("0.5 press Tool\n0.6 move Patient\n0.7 release Tool\n"));
    StepToFrame(50);
    EXPECT_EQ(HeadlessInput::scriptFailure(), "input script line 2: move Patient: it is not on screen");
    EXPECT_EQ(pointer->seen, (Seen{"30 down 100,100"})) << "the moves and the release after it never came";
}

// The flag is seen at frame 11, so the end comes 60 frames later, at 71. The tap would be due at
// 131; stepping on to 200 shows that the end cut it off.
TEST_F(InputScriptTest, TheEndLineEndsTheScript) {
    ASSERT_TRUE(Load("wait flag a\n+1 end\n+2 tap 5 5\n"));
    StepToFrame(10);
    flags["a"] = true;
    StepToFrame(70);
    EXPECT_FALSE(HeadlessInput::scriptEnded());
    StepToFrame(71);
    EXPECT_TRUE(HeadlessInput::scriptEnded());
    StepToFrame(200);
    EXPECT_TRUE(pointer->seen.empty());
}

// How long a run without its own length lasts is counted from the latest line.
TEST_F(InputScriptTest, TheLatestLinesTimeCountsEveryWaitAsMetAtOnce) {
    struct Case {
        const char* name;
        const char* script;
        double last;
    } cases[] = {
        {"absolute times", "3 tap 5 5\n1 tap 5 5\n", 3.1},
        {"after a wait, from the lines before it", "2 tap 5 5\nwait flag a\n+1.5 end\n", 3.6},
        {"an absolute time after a wait stands", "2 tap 5 5\nwait flag a\n+1 tap 5 5\n9 end\n", 9},
        {"waits alone", "wait flag a\nwait flag b\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // Parsing alone needs no frames, but it does need the "flag" kind that SetUp registered. A
        // tap counts up to its release: "2 tap" ends at 2.1, and +1.5 after a wait met at once
        // gives 3.6.
        const std::optional<InputScript> script = InputScript::Parse(c.script, error);
        ASSERT_TRUE(script) << error;
        // Sums such as 2 + 0.1 + 1.5 are not exact in doubles, hence the tolerance.
        EXPECT_NEAR(script->lastTime(), c.last, 1e-9);
    }
}

// The messages are compared whole, so a change of wording in the parser has to be made here as
// well. Two numbers are refused as the ends of a drag, though a tap takes them as pixels.
TEST_F(InputScriptTest, BadLinesSayWhatIsWrong) {
    struct Case {
        const char* name;
        const char* script;
        const char* error;
    } cases[] = {
        {"an unknown wait", "1 tap 5 5\nwait stage 2\n", "input script line 2: unknown wait \"stage\""},
        {"a wait of nothing", "wait within 5", "input script line 1: \"wait\" needs what to wait for"},
        {"the kind's own refusal", "wait flag a b", "input script line 1: \"wait flag\" needs a flag's name"},
        {"a time-out that is no number", "wait flag a within soon",
         "input script line 1: \"within\" needs a number of seconds above 0, got \"soon\""},
        {"a time-out of zero", "wait flag a within 0",
         "input script line 1: \"within\" needs a number of seconds above 0, got \"0\""},
        {"a relative time that is no number", "+x press 1 2",
         "input script line 1: expected a time in seconds, got \"+x\""},
        {"a negative relative time", "+-1 press 1 2", "input script line 1: expected a time in seconds, got \"+-1\""},
        {"a drag to nowhere", "1 drag Tool",
         "input script line 1: \"drag\" needs two objects' names and may take a number of seconds above 0"},
        {"a drag to pixels", "1 drag 5 5",
         "input script line 1: \"drag\" needs two objects' names and may take a number of seconds above 0"},
        {"a drag of no time", "1 drag Tool Mouth 0",
         "input script line 1: \"drag\" needs two objects' names and may take a number of seconds above 0"},
        {"a tap of one number", "1 tap 5", "input script line 1: \"tap\" needs X Y or an object's name"},
        {"an open quote", "1 press \"Play button", "input script line 1: a double quote is not closed"},
        {"an end with more", "1 end now", "input script line 1: \"end\" takes nothing more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh string for each case, so that a message left from the one before cannot pass for
        // this one's.
        std::string error;
        EXPECT_FALSE(HeadlessInput::CheckScript(c.script, &error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace Engine::Headless
