// How the road runner reads a play script's start lines and what a run printed.
#include "app/PlayRoad.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace App {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own for scripts and device stores, and removes it afterwards.
class PlayRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name and the process id keep tests that run at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() /
              ("play-road-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a failed clean-up cannot turn a
        // passed test into a failed one.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (dir / name).string();
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the path is handed out.
        std::ofstream(path) << text;
        return path;
    }
    fs::path dir;
};

TEST_F(PlayRoadTest, StartLinesSayHowTheGameStartsForTheScript) {
    std::string error;
    // The options line stands behind an input line on purpose: start lines are read wherever they
    // are in the file. Its three words must arrive as separate options.
    const auto script = ReadRoadScript(Write("cold.input",
                                             "# a comment\n#! scene 101.Cold\n1 tap 5 5\n#! options --debug-build "
                                             "--seconds-per-frame 1\n#! seconds 90.5\n"),
                                       error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->name, "cold");
    EXPECT_EQ(script->scene, "101.Cold");
    EXPECT_EQ(script->options, (std::vector<std::string>{"--debug-build", "--seconds-per-frame", "1"}));
    // 90.5 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(script->seconds, 90.5);

    // A script without start lines is valid and keeps the defaults of RoadScript.
    const auto plain = ReadRoadScript(Write("first_run.input", "4.5 tap 360 290\n"), error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->scene, "") << "the game's own first scene";
    EXPECT_EQ(plain->seconds, 300);
}

TEST_F(PlayRoadTest, ABadStartLineOrAMissingFileIsRefusedWithWhere) {
    // The name also becomes the script's file name, and error is a part of the message, since the
    // whole one begins with a temporary path. In the first case the bad line follows an input
    // line, which shows that the count takes in lines that are no directives. "nan" is a number to
    // stod and is refused only by the comparison with 0.
    struct Case {
        const char* name;
        const char* text;  // none: no file
        const char* error;
    } cases[] = {
        {"UnknownDirective", "1 tap 5 5\n#! speed 2\n",
         "line 2: expected \"#! scene NAME\", \"#! options ...\" or \"#! seconds N\""},
        {"SceneWithoutName", "#! scene\n", "line 1: expected \"#! scene NAME\""},
        {"SecondsNotANumber", "#! seconds soon\n", "line 1: \"#! seconds\" needs a number of seconds above 0"},
        {"SecondsZero", "#! seconds 0\n", "line 1: \"#! seconds\" needs a number of seconds above 0"},
        {"SecondsNotFinite", "#! seconds nan\n", "line 1: \"#! seconds\" needs a number of seconds above 0"},
        {"NoFile", nullptr, "cannot read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.text ? Write(std::string(c.name) + ".input", c.text) : (dir / "none.input").string();
        std::string error;
        EXPECT_FALSE(ReadRoadScript(path, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(PlayRoadTest, TheFolderIsPlayedInTheOrderOfItsNamesAndOneBadScriptRefusesIt) {
    // Written in reverse, so that the order of creation cannot pass for the sorted one; the .txt
    // file must be passed over.
    Write("b.input", "1 end\n");
    Write("a.input", "1 end\n");
    Write("notes.txt", "not a script\n");
    std::string error;
    std::vector<RoadScript> scripts = RoadScriptsIn(dir.string(), error);
    ASSERT_EQ(scripts.size(), 2u) << error;
    EXPECT_EQ(scripts[0].name, "a");
    EXPECT_EQ(scripts[1].name, "b");

    // The two good scripts are still there, yet the list has to come back empty, with the error
    // naming the bad file and its line.
    Write("c.input", "#! seconds -1\n");
    EXPECT_TRUE(RoadScriptsIn(dir.string(), error).empty());
    EXPECT_NE(error.find("c.input line 1"), std::string::npos) << error;
}

// The program ends a scripted run at its script's end, or stops it at a wait that never comes and
// names it: headless on the virtual clock, and in a window at real speed (a demo, offscreen here).
TEST_F(PlayRoadTest, ARunEndsAtItsScriptsEndOrAtTheWaitItWasStuckOn) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);  // the log files stay the test's
    // Each script is played headless and in a window. The failure is compared as a prefix: the
    // virtual clock gives up at 0.50 s every time, but at real speed the digits after "0." vary,
    // so the window's case stops there.
    struct Case {
        const char* name;
        bool window;
        const char* script;
        bool passed;
        const char* failure;
    } cases[] = {
        {"Played", false, "#! scene StageSample\nwait stage Stage01\n+0.5 end\n", true, ""},
        {"Stuck", false, "#! scene StageSample\n#! seconds 20\nwait scene Nowhere within 0.5\n", false,
         "input script line 3: gave up on \"wait scene Nowhere\" after 0.50 s"},
        {"PlayedInAWindow", true, "#! scene StageSample\nwait stage Stage01\n+0.5 end\n", true, ""},
        {"StuckInAWindow", true, "#! scene StageSample\n#! seconds 20\nwait scene Nowhere within 0.5\n", false,
         "input script line 3: gave up on \"wait scene Nowhere\" after 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto script = ReadRoadScript(Write(std::string(c.name) + ".input", c.script), error);
        ASSERT_TRUE(script) << error;
        RoadDevice device;
        device.hospital = HOSPITAL_PROGRAM;
        // A settings file for each case keeps one run's stored values out of the next; the packs
        // are shared.
        device.settings = (dir / (std::string(c.name) + ".db")).string();
        device.packs = (dir / "packs").string();
        device.window = c.window;
        if (c.window) device.extra = {"--size", "320x180"};  // the offscreen renderer draws it quickly
        const RoadResult result = PlayRoad(*script, device);
        EXPECT_EQ(result.passed(), c.passed) << result.out;
        EXPECT_EQ(result.failure.rfind(c.failure, 0), 0u) << result.out;
        // Only the virtual clock gives a fixed time. The 32 frames at 60 a second make 0.533 s,
        // which the program prints as 0.53, and that text is what gets read back.
        if (!c.window && c.passed) {
            // The stage is entered in the first frame and the wait met in the next: 2 + 30 frames.
            EXPECT_DOUBLE_EQ(result.seconds, 0.53) << "ended in the frame of its end line";
        }
    }
}

// Feeds printed text straight to the parser, so no program is started. A pass needs both an exit
// status of 0 and the script's end: "OutOfTime" has the status without the end, and "Crashed" has
// neither, nor a "ran" line.
TEST(PlayRoadResult, ARunIsPlayedOnlyWhenItsScriptReachedItsEndAndTheProgramSaidNoMore) {
    const std::string road =
        "  0.00 s  scene loaded: StageSample\n"
        "Warning: a module's own log line\n"
        "  0.02 s  stage 0 entered: Stage01\n"
        "  4.10 s  scene loaded: 05.Lobby\n";
    // The cases share the same road, so the scenes and the three road lines must come out alike
    // however the run ended. In "StuckOnAWait" the verdict has lost both the path and the words
    // "input script"; 139 is 128 plus signal 11.
    struct Case {
        const char* name;
        std::string printed;
        int status;
        bool passed;
        const char* verdict;
    } cases[] = {
        {"Ended", road + "ran 4.60 virtual seconds (276 frames), the script ended\n", 0, true, "passed"},
        {"StuckOnAWait",
         road + "ran 24.60 virtual seconds (1476 frames), the script failed\nhospital: /x/cold.input: input script "
                "line 9: gave up on \"wait touchable Plaster/Target0\" after 20.00 s\n",
         1, false, "FAILED: line 9: gave up on \"wait touchable Plaster/Target0\" after 20.00 s"},
        {"OutOfTime", road + "ran 300.00 virtual seconds (18000 frames)\n", 0, false,
         "FAILED: the script did not reach its end"},
        {"Crashed", road, 139, false, "FAILED: exit status 139"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RoadResult result = ReadRoadResult(c.printed, c.status);
        EXPECT_EQ(result.passed(), c.passed);
        EXPECT_EQ(result.Verdict(), c.verdict);
        EXPECT_EQ(result.scenes, (std::vector<std::string>{"StageSample", "05.Lobby"}));
        EXPECT_EQ(result.road.size(), 3u) << "the module's log line is no part of the road";
    }
    // The time is read from a failed run's summary as well.
    EXPECT_DOUBLE_EQ(ReadRoadResult(cases[1].printed, 1).seconds, 24.6);
}

}  // namespace
}  // namespace App
