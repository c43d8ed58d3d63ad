// `hospital --sound-sheet` as a developer runs it from a shell, against the spreadsheet script's
// stand-in serving the shipped sheet.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/ProgramRun.h"
#include "devtools/sheet_standin/SheetStandinServer.h"

namespace {

namespace fs = std::filesystem;
using SheetStandin::ESheetFault;
using SheetStandin::SheetDocument;
using SheetStandin::SheetStandinThread;

struct ProgramRun {
    int status = -1;  // the exit code
    std::string out;
};

// A program that did not end by itself, for instance one stopped by a signal, gives -1. No exit
// code has that value, so it cannot pass for one of the command's results 0, 1 and 2.
ProgramRun Hospital(const std::string& arguments) {
    const App::Testing::ProgramRun run = App::Testing::RunProgram(arguments);
    return {WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1, run.out};
}

// Read in binary, so comparisons are byte for byte. A file that did not open gives a marker text,
// which tells it from an empty file.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return in ? bytes.str() : "<no file>";
}

class SoundSheetCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time apart.
        dir = fs::temp_directory_path() / ("sound_sheet_command_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string error;
        document = SheetDocument::Load(std::string(HOSPITAL_ASSETS_DIR) + "/sheet/sound_sheet.json", error);
        // Ends the test here when the sheet cannot be loaded, as the tests dereference `document`
        // without asking.
        ASSERT_TRUE(document) << error;
    }
    void TearDown() override { fs::remove_all(dir); }

    // The address carries the document's own identifier, and the settings file lies in the test's
    // folder, so a run does not touch the settings of whoever starts the tests. The parts are
    // joined by spaces without quotes, so the tab and the table's path must not contain any.
    std::string Arguments(SheetStandinThread& standin, const std::string& action, const std::string& tab,
                          const fs::path& table) const {
        return "--sound-sheet " + action + " --sheet-tab " + tab + " --table " + table.string() +
               " --sheet https://docs.example/spreadsheets/d/" + document->sheetId() + "/edit --sheet-script " +
               standin.server().ScriptUrl() + " --settings " + (dir / "settings.db").string() + " --language english";
    }

    fs::path dir;
    std::optional<SheetDocument> document;
};

TEST_F(SoundSheetCommandTest, DownloadWritesTheTableTheGameLoads) {
    SheetStandinThread standin(*document);
    // The file does not exist yet, so this also covers a download that has to create its table.
    const fs::path table = dir / "Lobby.sound.json";
    const ProgramRun run = Hospital(Arguments(standin, "download", "Lobby", table));
    ASSERT_EQ(run.status, 0) << run.out;
    // The shipped sheet's Lobby tab is the shipped table: rows, order, numbers and clips.
    const auto written = SheetStandin::Json::parse(Read(table), nullptr, false);
    ASSERT_TRUE(written.is_object()) << Read(table);
    EXPECT_EQ(written,
              SheetStandin::Json::parse(Read(std::string(HOSPITAL_ASSETS_DIR) + "/Sound/Tables/Lobby.sound.json"),
                                        nullptr, false, true));
    EXPECT_NE(run.out.find("sound sheet: 80 rows of the tab Lobby written to " + table.string()), std::string::npos)
        << run.out;
    // Localized rows are listed even after a successful download, since their sound does not come
    // from the channel folders.
    EXPECT_NE(run.out.find("  narr_hospital_006: narr_hospital_006 comes from the language bundle"), std::string::npos)
        << run.out;
}

TEST_F(SoundSheetCommandTest, DownloadNamesTheClipsItCouldNotFind) {
    SheetStandinThread standin(*document);
    const fs::path table = dir / "Sample.sound.json";
    const ProgramRun run = Hospital(Arguments(standin, "download", "ModuleSample", table));
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("sound sheet: 5 rows of the tab ModuleSample written to"), std::string::npos) << run.out;
    // Every clip of the sample's rows is in the game's clip manifest.
    EXPECT_EQ(run.out.find(": no clip "), std::string::npos) << run.out;

    // Changes a copy, so `document` still matches the shipped sheet. The one row put in names a
    // clip that does not exist and leaves out fields such as volume and loop; the download must
    // still accept it.
    SheetDocument odd = *document;
    odd.Replace(
        "ModuleSample", "sample", "ui",
        SheetStandin::Json::parse(
            R"([{"category1":"sample","category2":"ui","type":"UI","file_name":"nothing_here","key":"ghost"}])"));
    SheetStandinThread oddStandin(odd);
    // Writes to the table of the first run, so here the download replaces an existing table. A
    // missing clip is reported, but the exit code stays 0.
    const ProgramRun missing = Hospital(Arguments(oddStandin, "download", "ModuleSample", table));
    ASSERT_EQ(missing.status, 0) << missing.out;
    EXPECT_NE(missing.out.find("  ghost: no clip nothing_here under Sound/UI/"), std::string::npos) << missing.out;
}

TEST_F(SoundSheetCommandTest, AFailedDownloadLeavesAGoodTableAlone) {
    struct Case {
        const char* name;
        ESheetFault fault;
        std::string tab;
    } cases[] = {{"Html", ESheetFault::Html, "Lobby"},
                 {"EmptyObject", ESheetFault::EmptyObject, "Lobby"},
                 {"ErrorStatus", ESheetFault::ErrorStatus, "Lobby"},
                 {"Refused", ESheetFault::Refuse, "Lobby"},
                 {"UnknownTab", ESheetFault::None, "Nowhere"}};
    // The cases share this one file and nothing restores it in between, so damage done by one case
    // would show in the later ones as well.
    const fs::path table = dir / "Lobby.sound.json";
    fs::copy_file(std::string(HOSPITAL_ASSETS_DIR) + "/Sound/Tables/Lobby.sound.json", table);
    const std::string good = Read(table);
    for (const Case& c : cases) {
        SheetStandinThread standin(*document, c.fault);
        const ProgramRun run = Hospital(Arguments(standin, "download", c.tab, table));
        // 1 and not 2: the table file could be used, it was the spreadsheet that gave no rows.
        EXPECT_EQ(run.status, 1) << c.name << "\n" << run.out;
        EXPECT_NE(run.out.find("sound sheet: the download of the tab " + c.tab + " failed; " + table.string() +
                               " is unchanged"),
                  std::string::npos)
            << c.name << "\n"
            << run.out;
        EXPECT_EQ(Read(table), good) << c.name;
    }
    EXPECT_FALSE(fs::exists(table.string() + ".saving")) << "nothing left beside it";
}

TEST_F(SoundSheetCommandTest, NeverWritesOverAFileThatIsNotATable) {
    SheetStandinThread standin(*document);
    const fs::path notes = dir / "notes.json";
    std::ofstream(notes) << "{\"todo\": [\"not a sound table\"]}\n";
    const ProgramRun run = Hospital(Arguments(standin, "download", "Lobby", notes));
    // 2 means that the file was refused, which happens before the request; the empty request list
    // below confirms that order.
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_EQ(Read(notes), "{\"todo\": [\"not a sound table\"]}\n");
    EXPECT_TRUE(standin.server().Requests().empty()) << "nothing was asked";

    // The spreadsheet's and the script's addresses are missing here too, but the tab is checked
    // before them and only the first gap is named.
    const ProgramRun incomplete = Hospital("--sound-sheet download --table " + notes.string());
    EXPECT_EQ(incomplete.status, 2);
    EXPECT_NE(incomplete.out.find("--sound-sheet needs --sheet-tab"), std::string::npos) << incomplete.out;
}

TEST_F(SoundSheetCommandTest, UploadSendsTheTableFilesRows) {
    SheetStandinThread standin(*document);
    const fs::path table = dir / "Lobby.sound.json";
    fs::copy_file(std::string(HOSPITAL_ASSETS_DIR) + "/Sound/Tables/Lobby.sound.json", table);
    const ProgramRun run = Hospital(Arguments(standin, "upload", "Lobby", table));
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("sound sheet: 80 rows of " + table.string() + " sent to the tab Lobby"), std::string::npos)
        << run.out;
    const auto requests = standin.server().Requests();
    // Ends the test unless there is exactly one request, because the lines below read the first.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    // What went up is what the sheet held: a round trip changes nothing.
    EXPECT_EQ(SheetStandin::Json::parse(requests[0].body)["datas"], document->Select("Lobby", "", ""));

    SheetStandinThread refusing(*document, ESheetFault::EmptyObject);
    const ProgramRun refused = Hospital(Arguments(refusing, "upload", "Lobby", table));
    EXPECT_EQ(refused.status, 1) << refused.out;
    EXPECT_NE(refused.out.find("sound sheet: the tab Lobby did not take the rows of"), std::string::npos)
        << refused.out;
}

}  // namespace
