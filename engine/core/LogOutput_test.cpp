/*
 * Checks the log's two faces: the text a terminal shows and the lines a file keeps. A table feeds
 * ForTerminal directly and compares exact escape sequences. The fixture below it installs a real
 * output with temporary files in place of the terminal streams, logs one line of each kind and
 * reads everything back. Each of its tests must call Install before logging, and TearDown
 * uninstalls the output before the streams are closed.
 */
#include "engine/core/LogOutput.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace Engine {
namespace {

// One text with the exact bytes expected for it, with or without colours.
struct TerminalCase {
    const char* name;
    std::string text;
    bool colours;
    std::string shown;
    friend void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }
};

class TerminalText : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalText, ShowsTagsAsTheTerminalsColoursOrLeavesThemOut) {
    EXPECT_EQ(LogOutput::ForTerminal(GetParam().text, GetParam().colours), GetParam().shown);
}

// In the nested case "</color>" brings back "\x1b[0;1m" because bold is still open, and "</b>"
// then returns to the plain "\x1b[0m", so no further reset follows at the end. Only the unclosed
// tag needs that final reset.
const TerminalCase TERMINAL_TEXTS[] = {
    {"ColourLeftOutOffATerminal", "<color=red>todo : 스토어로 이동</color>", false, "todo : 스토어로 이동"},
    {"BoldLeftOutOffATerminal", "#: Device Language : <b>English</b> => Download Bundle : <b>english</b>", false,
     "#: Device Language : English => Download Bundle : english"},
    {"NamedColourOnATerminal", "<color=red>todo</color> done", true, "\x1b[0;38;2;255;0;0mtodo\x1b[0m done"},
    {"HexColourOnATerminal", "<color=#ff8000>warm</color>", true, "\x1b[0;38;2;255;128;0mwarm\x1b[0m"},
    {"NestedStylesComeBackInOrder", "<b>a<color=#00ff00>b</color>c</b>d", true,
     "\x1b[0;1ma\x1b[0;1;38;2;0;255;0mb\x1b[0;1mc\x1b[0md"},
    {"ItalicOnATerminal", "<i>soft</i>", true, "\x1b[0;3msoft\x1b[0m"},
    {"ASizeChangesNothingOnATerminal", "<size=30>big</size>", true, "big"},
    {"AnUnclosedTagIsResetAtTheEnd", "<b>bold", true, "\x1b[0;1mbold\x1b[0m"},
    {"TextThatIsNoTagStays", "<data>\n  <confirm>OK</confirm>\n</data> a < b </b>", false,
     "<data>\n  <confirm>OK</confirm>\n</data> a < b </b>"},
    {"ControlCharactersCannotDriveTheTerminal", "reply \x1b[2J\x1b]0;x\x07 end\r", true,
     "reply \\x1B[2J\\x1B]0;x\\x07 end\\x0D"},
    {"LineBreaksAndTabsStay", "one\n\ttwo", false, "one\n\ttwo"},
};
INSTANTIATE_TEST_SUITE_P(LogOutput, TerminalText, ::testing::ValuesIn(TERMINAL_TEXTS),
                         [](const auto& info) { return std::string(info.param.name); });

// The stream was last written to, so it must be flushed and repositioned before reading. Reading
// leaves the position at the end.
std::string Read(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, f)) text.append(buffer, n);
    return text;
}

// A file that cannot be opened reads as an empty string, which then fails the comparison with the
// expected log.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One program's log: its terminal streams and its file, in a folder of the test's own.
class LogOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test processes running side by side out of each other's folder;
        // the removal below clears what an aborted run with the same number left.
        folder = std::filesystem::temp_directory_path() / ("log-output-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        out = std::tmpfile();
        err = std::tmpfile();
        ASSERT_TRUE(out && err);
    }
    void TearDown() override {
        // Comes first, because the installed sink still points at the two streams closed next.
        LogOutput::Close();
        std::fclose(out);
        std::fclose(err);
        std::filesystem::remove_all(folder);
    }
    // Colours are off by default, so the expected strings hold no escapes unless a test asks for
    // them.
    void Install(bool verbose, LogOutputSettings::EColours colours = LogOutputSettings::EColours::Never) {
        LogOutputSettings s;
        s.verbose = verbose;
        // The "hospital" folder does not exist yet, so Install has to create it before it can open
        // the file.
        s.filePath = (folder / "hospital" / "hospital.log").string();
        s.out = out;
        s.err = err;
        s.colours = colours;
        LogOutput::Install(s);
    }
    // One line of each kind, with tags in the plain and the error line, so a single run covers
    // prefixes, streams and tag handling.
    void LogTheRun() {
        Debug::Log("#: Device Language : <b>English</b>");
        Debug::LogWarning("no sound device, running silent");
        Debug::LogError("<color=red>todo : 스토어로 이동</color>");
    }
    // Read while the log is still open, which works because each line is flushed as it is written.
    std::string File() const { return ReadFile((folder / "hospital" / "hospital.log").string()); }

    std::filesystem::path folder;
    std::FILE* out = nullptr;
    std::FILE* err = nullptr;
};

// The prefixes are added but the tags stay as logged; verbosity and colours must not change this
// text.
const char* const WHOLE_LOG =
    "#: Device Language : <b>English</b>\n"
    "Warning: no sound device, running silent\n"
    "Error: <color=red>todo : 스토어로 이동</color>\n";

TEST_F(LogOutputTest, TheTerminalShowsWarningsAndErrorsAndTheFileKeepsEveryLineAsLogged) {
    Install(false);
    LogTheRun();
    // The plain line is held back from the terminal, yet it appears in the file below.
    EXPECT_EQ(Read(out), "");
    EXPECT_EQ(Read(err), "Warning: no sound device, running silent\nError: todo : 스토어로 이동\n");
    EXPECT_EQ(File(), WHOLE_LOG);
}

TEST_F(LogOutputTest, VerboseShowsEveryLine) {
    Install(true);
    LogTheRun();
    // Only the plain line belongs here: warnings and errors go to the other stream even when
    // verbose.
    EXPECT_EQ(Read(out), "#: Device Language : English\n");
    EXPECT_EQ(File(), WHOLE_LOG);
}

TEST_F(LogOutputTest, OnATerminalTheKindAndTheTagsAreInColour) {
    Install(false, LogOutputSettings::EColours::Always);
    LogTheRun();
    // The prefix has its own style and reset, so the text starts clean. The red of the error line
    // then opens and closes separately, which puts two escapes side by side after "Error: ".
    EXPECT_EQ(Read(err),
              "\x1b[1;33mWarning: \x1b[0mno sound device, running silent\n"
              "\x1b[1;31mError: \x1b[0m\x1b[0;38;2;255;0;0mtodo : 스토어로 이동\x1b[0m\n");
    EXPECT_EQ(File(), WHOLE_LOG) << "the file has no colours";
}

TEST_F(LogOutputTest, ALogFileThatCannotBeWrittenIsSaidOnTheTerminal) {
    std::filesystem::create_directories(folder);
    // An ordinary file in the folder's place makes both creating the folder and opening the log
    // fail, whatever rights the test runs with.
    std::ofstream(folder / "hospital") << "a file where the folder would be";
    Install(false);
    Debug::LogError("lost?");
    const std::string terminal = Read(err);
    // Matches only up to the path, since the system's wording of the reason varies.
    EXPECT_NE(terminal.find("Warning: Could not keep the log in " + (folder / "hospital" / "hospital.log").string()),
              std::string::npos)
        << terminal;
    // The sink must be installed despite the failed file, so later lines still reach the terminal.
    EXPECT_NE(terminal.find("Error: lost?"), std::string::npos) << terminal;
}

}  // namespace
}  // namespace Engine
