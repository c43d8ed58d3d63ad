// What a player's terminal shows of a run, and the log file that keeps the rest: the `hospital`
// program started as a player starts it, against the service stand-in.

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ProgramRun.h"
#include "shell/server/ServiceTest.h"

namespace {

using Tovix::Module::Server::Testing::Standin;
using Tovix::Module::Server::Testing::TempPath;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool StartsWithAny(const std::string& line, std::initializer_list<const char*> prefixes) {
    for (const char* p : prefixes)
        if (line.rfind(p, 0) == 0) return true;
    return false;
}

std::string LogFile() {
    std::ifstream in(App::Testing::DataHome() + "/hospital/hospital.log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct TerminalCase {
    const char* name;
    std::string arguments;
    std::string environment;
    // Beside warnings, errors and the program's own complaints, lines that start so may show.
    std::vector<const char*> alsoShown;
    // A line the terminal must show (none: it may show nothing), and one it must not.
    const char* shown;
    const char* notShown;
    // The road's lines are the log's in a window run.
    bool roadInTheLog;
    // A line the log keeps as the game wrote it. A window run goes by real seconds, and a loaded
    // machine may not leave the logo within them, so it asks only for a line of the first frame.
    const char* logged;
    friend void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }
};

class Terminal : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(Terminal, ShowsWarningsAndErrorsWithoutTagsAndTheLogFileKeepsEveryLine) {
    const TerminalCase& c = GetParam();
    Standin service;
    ASSERT_TRUE(service.Started()) << service.StartOutput();
    std::string arguments = "--service " + service.Base() + " --settings " + TempPath("settings") +
                            ".db --device-store " + TempPath("packs") + " --language english " + c.arguments;
    if (auto at = arguments.find("{picture}"); at != std::string::npos)
        arguments.replace(at, 9, TempPath("picture") + ".png");
    const App::Testing::ProgramRun run = App::Testing::RunProgram(arguments, c.environment);
    ASSERT_EQ(run.status, 0) << run.out;

    bool shown = false;
    for (const std::string& line : Lines(run.out)) {
        for (const char* tag : {"<b>", "</b>", "<color", "</color>", "\x1b"})
            EXPECT_EQ(line.find(tag), std::string::npos) << line;
        bool allowed = StartsWithAny(line, {"Warning: ", "Error: ", "hospital: "});
        for (const char* also : c.alsoShown) allowed = allowed || line.rfind(also, 0) == 0;
        EXPECT_TRUE(allowed) << "the terminal shows: " << line;
        shown = shown || (c.shown && line.find(c.shown) != std::string::npos);
        EXPECT_EQ(line.find(c.notShown), std::string::npos) << line;
    }
    EXPECT_TRUE(shown || !c.shown) << c.shown << " is missing from:\n" << run.out;

    // The log keeps each text as the game wrote it.
    const std::string log = LogFile();
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    EXPECT_EQ(log.find("scene loaded: ") != std::string::npos, c.roadInTheLog) << log;
}

const TerminalCase TERMINALS[] = {
    // A small window: the offscreen renderer draws it quickly.
    {"AWindowRun",
     "--window --seconds 3 --size 320x180",
     "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
     {},
     nullptr,
     "scene loaded",
     true,
     "  0.00 s  scene loaded: 0.Logo\n"},
    {"AHeadlessRunPrintsItsRoad",
     "--headless --seconds 3",
     "",
     {"  ", "ran "},
     "scene loaded: 1.Splash",
     "Device Language",
     false,
     "#: Device Language : <b>English</b> => Download Bundle : <b>english</b>\n"},
    {"AScreenshotRun",
     "--screenshot {picture} --seconds 3",
     "",
     {"  ", "screenshot after "},
     "screenshot after 3.00 virtual seconds",
     "AndroidManager",
     false,
     "#: Device Language : <b>English</b> => Download Bundle : <b>english</b>\n"},
};
INSTANTIATE_TEST_SUITE_P(Runs, Terminal, ::testing::ValuesIn(TERMINALS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Terminal, VerboseAndDebugBuildsShowEveryLineWithoutTags) {
    Standin service;
    ASSERT_TRUE(service.Started()) << service.StartOutput();
    for (const char* option : {"--verbose", "--debug-build"}) {
        const App::Testing::ProgramRun run = App::Testing::RunProgram(
            "--headless --seconds 3 --service " + service.Base() + " --settings " + TempPath(option) +
            ".db --device-store " + TempPath("packs") + " --language english " + option);
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find("AndroidManager - Awake()\n"), std::string::npos) << option << ":\n" << run.out;
        EXPECT_NE(run.out.find("#: Device Language : English => Download Bundle : english\n"), std::string::npos)
            << option << ":\n"
            << run.out;
        EXPECT_EQ(run.out.find("<b>"), std::string::npos) << option;
    }
}

TEST(Terminal, HelpNamesTheLogFile) {
    const App::Testing::ProgramRun run = App::Testing::RunProgram("--help");
    EXPECT_NE(run.out.find("the whole log of a run is kept in " + App::Testing::DataHome() + "/hospital/hospital.log"),
              std::string::npos)
        << run.out;
}

}  // namespace
