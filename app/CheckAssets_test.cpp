// `hospital --check-assets` over a folder holding one faulty file of a kind the game loads: the
// run names the file and its fault and ends with status 1.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty text, which
// Changed then reports as lacking `from`.
std::string GameFile(const std::string& relative) {
    std::ifstream in(fs::path(HOSPITAL_ASSETS_DIR) / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's own file with one change.
std::string Changed(const std::string& relative, const std::string& from, const std::string& to) {
    std::string text = GameFile(relative);
    // Only the first match is replaced, so `from` must be long enough that its first occurrence is
    // the one meant.
    const size_t at = text.find(from);
    // An EXPECT, since ASSERT cannot return from a function with a result; the text then goes back
    // unchanged.
    EXPECT_NE(at, std::string::npos) << relative << " holds no " << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// `text` is written at `relative` in a temporary assets folder. `fault` is how the program's
// output must begin, and an empty one means the file must pass.
struct FaultyFile {
    const char* name;
    std::string relative;
    std::string text;
    std::string fault;
    friend void PrintTo(const FaultyFile& c, std::ostream* os) { *os << c.name; }
};

TEST(CheckAssets, AFaultyFileOfEachKindTheGameLoadsIsReportedAndFailsTheCheck) {
    const std::string skeleton = "CommonScene/home_spine/home_SkeletonData.json";
    const std::string table = "Sound/Tables/Lobby.sound.json";
    const std::string script = "road/first_run.input";
    // The first case is the control: the unedited skeleton passes, so the faults of the edited
    // ones come from the edit. 1e999 is well-formed JSON but lies beyond the largest double, about
    // 1.8e308, hence the overflow.
    const FaultyFile cases[] = {
        {"the home skeleton as it is", skeleton, GameFile(skeleton), ""},
        {"a number out of range in the home skeleton", skeleton, Changed(skeleton, "\"x\": -40", "\"x\": 1e999"),
         skeleton + ": not valid JSON: number overflow parsing '1e999'"},
        {"a slot on a bone the home skeleton lacks", skeleton,
         Changed(skeleton, "\"bone\": \"cloud\"", "\"bone\": \"nowhere\""),
         "Skeleton file \"" + skeleton + "\": slot \"cloud\": bone \"nowhere\" not found"},
        {"a sound table row with a word for its volume", table, Changed(table, "\"volume\":0.7", "\"volume\":\"loud\""),
         table + ": soundSourceList[0]"},
        {"a play script line timed nan", script, GameFile(script) + "nan press 1 2\n", script + ": input script line "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = fs::temp_directory_path() / ("check-assets-" + std::to_string(getpid()));
        // Each case starts from an empty folder, so a file of the case before cannot add a fault
        // to this one.
        fs::remove_all(dir);
        fs::create_directories((dir / c.relative).parent_path());
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the program reads it.
        std::ofstream(dir / c.relative, std::ios::binary) << c.text;
        // The sound table's clips are listed there.
        std::ofstream(dir / "clips.json", std::ios::binary) << GameFile("clips.json");

        const App::Testing::ProgramRun run = App::Testing::RunProgram("--check-assets --assets " + dir.string());

        // The status is in the form wait gives, so WEXITSTATUS means something only after
        // WIFEXITED holds. A run killed by a signal fails here.
        ASSERT_TRUE(WIFEXITED(run.status)) << run.out;
        EXPECT_EQ(WEXITSTATUS(run.status), c.fault.empty() ? 0 : 1) << run.out;
        if (c.fault.empty()) {
            EXPECT_NE(run.out.find(": 0 faults\n"), std::string::npos) << run.out;
        } else {
            // rfind from position 0 can match only at the very start. The expected text may stop
            // early, as "soundSourceList[0]" does, because what follows it is not compared.
            EXPECT_EQ(run.out.rfind(c.fault, 0), 0u) << run.out;
            // One edit must give one fault and no follow-up faults; the ": " before the 1 keeps a
            // count such as 11 from matching.
            EXPECT_NE(run.out.find(": 1 fault\n"), std::string::npos) << run.out;
        }
        fs::remove_all(dir);
    }
}

}  // namespace
