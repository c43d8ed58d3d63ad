// What the program refuses before it plays: bad options and bad script lines end the run at once
// with status 2 and a message that names the option or the line.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "app/ProgramRun.h"

namespace {

// Writes `text` to a file in the temp folder and returns its path. The process id in the name
// keeps test processes running side by side apart. The unnamed stream closes at the end of its
// statement, so the text is on disk before the program is told to read it.
std::string Script(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / ("refusals-" + std::to_string(getpid()) + "-" + name);
    std::ofstream(path) << text;
    return path.string();
}

// `message` is looked for anywhere in the run's output, so it need not be the whole of it.
struct Refusal {
    const char* name;
    std::string arguments;
    std::string message;
    friend void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }
};

TEST(Refusals, BadOptionsAndScriptLinesEndTheRunWithStatus2AndSayWhich) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    const std::string nanLine = Script("nan.input", "1 press 640 360\nnan release 640 360\n");
    const Refusal cases[] = {
        {"seconds not a number", "--seconds nan",
         "hospital: --seconds: expected a number of seconds from 0 to 86400, got \"nan\""},
        {"infinite seconds", "--seconds inf",
         "hospital: --seconds: expected a number of seconds from 0 to 86400, got \"inf\""},
        {"seconds beyond a day", "--seconds 1e12",
         "hospital: --seconds: expected a number of seconds from 0 to 86400, got \"1e12\""},
        {"input script that is a folder", "--input " + folder,
         "hospital: --input: expected a file, \"" + folder + "\" is a folder"},
        {"script line timed nan", "--input " + nanLine, "input script line 2: expected a time in seconds, got \"nan\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const App::Testing::ProgramRun run =
            App::Testing::RunProgram("--headless --seconds 1 " + c.arguments + " --settings " + HOSPITAL_TEST_SETTINGS +
                                     "/refusals.db --language english");
        // The status is the raw one from `pclose`; its exit code means something only if the
        // program exited by itself rather than by a signal.
        ASSERT_TRUE(WIFEXITED(run.status)) << run.out;
        EXPECT_EQ(WEXITSTATUS(run.status), 2) << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        // A run that plays ends with a summary such as "ran 4.00 virtual seconds".
        EXPECT_EQ(run.out.find("ran "), std::string::npos) << "nothing is played";
    }
    std::filesystem::remove(nanLine);
}

}  // namespace
