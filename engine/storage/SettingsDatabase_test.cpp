#include "engine/storage/SettingsDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "engine/testing/EngineTest.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void Sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class DamagedStoreTest : public Testing::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir = fs::path(::testing::TempDir()) / ("store-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        _path = (_dir / "settings.db").string();
    }
    void TearDown() override {
        EngineTest::TearDown();
        fs::remove_all(_dir);
    }
    // A healthy store holding `values` rows, made the way the game makes it.
    void MakeStore(int values) {
        InstallStorage(_path);
        for (int i = 0; i < values; ++i)
            PlayerPrefs::SetString("sticker_attach_info_" + std::to_string(i), std::string(200, 'x'));
        PlayerPrefs::SetInt("allExp", 777);
        StepFrames(1);
        ShutdownStorage();
        ResetEngine();
    }
    std::vector<fs::path> DamagedFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(_dir)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("settings.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos)
                out.push_back(e.path());
        }
        return out;
    }
    // The fresh store works: a value written now is there after a restart.
    void ExpectFreshWorkingStore() {
        EXPECT_FALSE(PlayerPrefs::HasKey("allExp"));
        PlayerPrefs::SetInt("fresh", 1);
        StepFrames(1);
        ResetEngine();
        InstallStorage(_path);
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
    }

    fs::path _dir;
    std::string _path;
};

struct Damage {
    const char* name;
    std::function<void(DamagedStoreTest&)> damage;
    const char* reason;
    friend void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }
};

TEST_F(DamagedStoreTest, AnUnreadableStoreIsKeptAsideAndAFreshOneStarts) {
    const Damage cases[] = {
        {"garbage", [](DamagedStoreTest& t) { WriteBytes(t._path, std::string(4096, 'G')); }, "file is not a database"},
        {"empty file", [](DamagedStoreTest& t) { WriteBytes(t._path, ""); }, "no table 'prefs'"},
        {"truncated",
         [](DamagedStoreTest& t) {
             t.MakeStore(400);
             fs::resize_file(t._path, fs::file_size(t._path) / 2);
         },
         "malformed"},
        {"header only",
         [](DamagedStoreTest& t) {
             t.MakeStore(1);
             fs::resize_file(t._path, 60);
         },
         "malformed"},
        {"other tables", [](DamagedStoreTest& t) { Sql(t._path, "CREATE TABLE settings (name TEXT, val);"); },
         "no table 'prefs'"},
        {"other columns", [](DamagedStoreTest& t) { Sql(t._path, "CREATE TABLE prefs (key TEXT, value);"); },
         "table 'prefs' has other columns"},
        {"other schema version",
         [](DamagedStoreTest& t) {
             t.MakeStore(1);
             Sql(t._path, "PRAGMA user_version = 9;");
         },
         "schema version 9"},
        {"value of unknown kind",
         [](DamagedStoreTest& t) {
             t.MakeStore(1);
             Sql(t._path, "INSERT INTO prefs VALUES ('odd', 7, x'00');");
         },
         "a value of unknown kind under 'odd'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        ClearLogs();
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        c.damage(*this);
        const std::string before = ReadBytes(_path);

        InstallStorage(_path);

        const auto damaged = DamagedFiles();
        ASSERT_EQ(damaged.size(), 1u);
        EXPECT_EQ(ReadBytes(damaged[0]), before) << "the damaged file is kept as it was";
        EXPECT_TRUE(LoggedContaining("Stored settings at '" + _path + "' couldn't be read (")) << c.name;
        EXPECT_TRUE(LoggedContaining(c.reason)) << (logs().empty() ? "" : logs().back().text);
        EXPECT_TRUE(LoggedContaining("kept as '" + damaged[0].string() + "', starting with empty settings."));
        ExpectFreshWorkingStore();
    }
}

TEST_F(DamagedStoreTest, ALockedStoreIsKeptAsideWithItsValues) {
    Sql(_path,
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
        "PRAGMA user_version = 1; INSERT INTO prefs VALUES ('allExp', 0, 777);");
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(_path.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);

    InstallStorage(_path);

    EXPECT_TRUE(LoggedContaining("database is locked"));
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    const auto damaged = DamagedFiles();
    ASSERT_EQ(damaged.size(), 1u);
    ExpectFreshWorkingStore();
    // What was saved before is still in the file that was moved aside.
    ResetEngine();
    InstallStorage(damaged[0].string());
    EXPECT_EQ(PlayerPrefs::GetInt("allExp"), 777);
}

TEST_F(DamagedStoreTest, AMissingStoreStartsEmptyWithoutComplaint) {
    InstallStorage((_dir / "new" / "deeper" / "settings.db").string());
    EXPECT_EQ(CountLogged(ELogType::Error), 0);
    PlayerPrefs::SetInt("a", 1);
    StepFrames(1);
    EXPECT_TRUE(fs::exists(_dir / "new" / "deeper" / "settings.db"));
}

TEST_F(DamagedStoreTest, ALeftoverLogWithoutItsStoreIsMovedAsideNotReplayed) {
    WriteBytes(_path + "-wal", "stale log");
    InstallStorage(_path);
    const auto damaged = DamagedFiles();
    ASSERT_EQ(damaged.size(), 0u) << "there was no store to keep";
    bool kept = false;
    for (const auto& e : fs::directory_iterator(_dir))
        kept = kept || (e.path().string().find(".damaged-") != std::string::npos && ReadBytes(e.path()) == "stale log");
    EXPECT_TRUE(kept) << "the log is kept aside, not replayed into the new store";
    ExpectFreshWorkingStore();
}

TEST(SettingsDatabaseName, ADamagedNameNeverReusesAnExistingFile) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("names-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "s.db").string();
    WriteBytes(path + ".damaged-1000", "first");
    WriteBytes(path + ".damaged-1001-wal", "second's log");
    EXPECT_EQ(SettingsDatabase::DamagedName(path, 999), path + ".damaged-999");
    EXPECT_EQ(SettingsDatabase::DamagedName(path, 1000), path + ".damaged-1002");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace Engine
