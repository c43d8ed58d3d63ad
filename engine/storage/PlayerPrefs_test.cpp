/*
 * Checks the stored settings end to end against a real SQLite file in a temporary folder of the
 * test's own. Tests write through PlayerPrefs, end a frame with StepFrames, then either call
 * Restart and read back what the file kept, or look at the file directly with RawValue over a
 * second connection. Memory and file are thus tested apart: a value can be readable through
 * PlayerPrefs while the file doesn't have it yet. The frame end is the usual commit point, so a
 * test that skips StepFrames before Restart is testing loss on purpose.
 */
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/storage/SettingsDatabase.h"
#include "engine/storage/Storage.h"
#include "engine/testing/EngineTest.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

class PlayerPrefsTest : public Testing::EngineTest {
protected:
    // The folder name joins process id, suite and test name, so test programs running side by side
    // don't share a database. It is emptied first because a process id can come round again and
    // leave an old file under the same name. Storage is installed last, as it needs the finished
    // path.
    void SetUp() override {
        EngineTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir = fs::path(::testing::TempDir()) /
               ("prefs-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        _path = (_dir / "settings.db").string();
        InstallStorage(_path);
    }
    void TearDown() override {
        // The engine is taken down while the folder still exists; only then are the files removed.
        EngineTest::TearDown();
        fs::remove_all(_dir);
    }
    // A restart: the process ends (nothing uncommitted survives) and the store is read again.
    void Restart() {
        // The reset has to come first: installing the same path again keeps uncommitted writes, so
        // without it the "lost" writes would still be there.
        ResetEngine();
        InstallStorage(_path);
    }
    // What another reader of the file sees now, without going through PlayerPrefs.
    std::optional<std::string> RawValue(const std::string& key) {
        sqlite3* db = nullptr;
        std::optional<std::string> out;
        if (sqlite3_open_v2(_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return out;
    }

    fs::path _dir;
    std::string _path;
};

// A variant holds one alternative, so just one of the three setters runs.
void Store(const std::string& key, const PrefValue& v) {
    if (auto* i = std::get_if<int>(&v)) PlayerPrefs::SetInt(key, *i);
    if (auto* f = std::get_if<float>(&v)) PlayerPrefs::SetFloat(key, *f);
    if (auto* s = std::get_if<std::string>(&v)) PlayerPrefs::SetString(key, *s);
}

// Reads with the getter for the kind held by `like`, whose value is ignored. The defaults differ
// from the values these tests store, so a default can't pass for a stored value.
PrefValue ReadAs(const std::string& key, const PrefValue& like) {
    if (std::holds_alternative<int>(like)) return PlayerPrefs::GetInt(key, -77);
    if (std::holds_alternative<float>(like)) return PlayerPrefs::GetFloat(key, -7.5f);
    return PlayerPrefs::GetString(key, "fallback");
}

struct RoundTrip {
    const char* name;
    std::string key;
    PrefValue value;
    friend void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }
};

// The rows sit at the edges of each kind: the smallest int, the smallest normal float (which must
// survive the trip through a double column), empty key and text, and multi-byte characters. The
// zero-byte text gives its length of 3, since otherwise the string would end after "a".
const RoundTrip ROUND_TRIPS[] = {
    {"int", "allExp", 1234},
    {"negative int", "review_count", -2147483647 - 1},
    {"float", "sticker_attach_info_3_1_positionX", 0.1f},
    {"tiny float", "f", 1.17549435e-38f},
    {"text", "asset_bundle_key", std::string("english")},
    {"empty text", "empty", std::string()},
    {"korean key and text", "스티커_위치", std::string("안녕하세요 <color=#ff0000ff>!</color>")},
    {"key that looks like SQL", "x'); DROP TABLE prefs; --", std::string("still here")},
    {"empty key", "", 5},
    {"text with a zero byte", "nul", std::string("a\0b", 3)},
};

TEST_F(PlayerPrefsTest, TypedValuesSurviveARestart) {
    // Everything goes into one batch, so a key that ran as SQL would also harm its neighbours,
    // which are checked below.
    for (const auto& c : ROUND_TRIPS) Store(c.key, c.value);
    StepFrames(1);
    Restart();
    for (const auto& c : ROUND_TRIPS) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(PlayerPrefs::HasKey(c.key));
        EXPECT_EQ(ReadAs(c.key, c.value), c.value);
    }
}

// `readAs` only picks the getter; its value is never compared.
struct WrongKind {
    const char* name;
    PrefValue stored;
    PrefValue readAs;
    friend void PrintTo(const WrongKind& c, std::ostream* os) { *os << c.name; }
};

TEST_F(PlayerPrefsTest, AKeyReadAsAnotherKindGivesTheDefault) {
    const WrongKind cases[] = {
        {"int read as float", 3, 0.0f},
        {"int read as text", 3, std::string()},
        {"float read as int", 2.5f, 0},
        {"float read as text", 2.5f, std::string()},
        {"text read as int", std::string("12"), 0},
        {"text read as float", std::string("1.5"), 0.0f},
    };
    for (const auto& c : cases) Store(c.name, c.stored);
    StepFrames(1);
    // The first pass reads the values held in memory, the second those loaded from the file; both
    // must treat a wrong kind alike.
    for (bool restarted : {false, true}) {
        if (restarted) Restart();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (restarted ? " after a restart" : ""));
            // Reading an absent key the same way yields the expected default. HasKey must still be
            // true, so a mismatched read neither converts nor drops the value: the text "12" read
            // as int gives -77, not 12.
            EXPECT_EQ(ReadAs(c.name, c.readAs), ReadAs("absent key", c.readAs));
            EXPECT_TRUE(PlayerPrefs::HasKey(c.name));
        }
    }
    EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("absent"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("absent"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("review_count", 1), 1);
}

TEST_F(PlayerPrefsTest, ANewValueOfAnotherKindReplacesTheOld) {
    PlayerPrefs::SetInt("k", 4);
    // Ending the frame here puts the int in the file, so the text has to replace an existing row
    // and its kind.
    StepFrames(1);
    PlayerPrefs::SetString("k", "four");
    StepFrames(1);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("k"), "four");
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
}

TEST_F(PlayerPrefsTest, DeletedKeysStayDeletedAfterARestart) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    // "a" must be in the file before it is deleted; otherwise the test would only cancel a pending
    // write.
    StepFrames(1);
    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a")) << "a deletion is seen at once";
    StepFrames(1);
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
}

TEST_F(PlayerPrefsTest, DeleteAllInAFrameKeepsOnlyWhatTheFrameWroteAfterIt) {
    PlayerPrefs::SetInt("old", 1);
    PlayerPrefs::SetString("other", "x");
    StepFrames(1);
    // Written in the same frame but ahead of DeleteAll, so it must leave the batch too. A commit
    // clears the table first and then applies the changes, which would bring a leftover "before"
    // back.
    PlayerPrefs::SetInt("before", 2);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("old"));
    PlayerPrefs::SetInt("after", 3);
    StepFrames(1);
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("old"));
    EXPECT_FALSE(PlayerPrefs::HasKey("other"));
    EXPECT_FALSE(PlayerPrefs::HasKey("before"));
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 3);
}

TEST_F(PlayerPrefsTest, WritesAreReadAtOnceAndReachTheFileAtTheEndOfTheFrame) {
    PlayerPrefs::SetInt("allExp", 50);
    PlayerPrefs::SetInt("resultExp", 0);
    EXPECT_EQ(PlayerPrefs::GetInt("allExp"), 50);
    EXPECT_EQ(RawValue("allExp"), std::nullopt) << "not committed before the frame ends";
    StepFrames(1);
    EXPECT_EQ(RawValue("allExp"), "50");
    EXPECT_EQ(RawValue("resultExp"), "0");
}

TEST_F(PlayerPrefsTest, AFrameThatNeverEndsLosesAllItsWritesTogether) {
    PlayerPrefs::SetInt("allExp", 10);
    PlayerPrefs::SetInt("resultExp", 10);
    StepFrames(1);
    // The file holds 10 and 10 at this point. A mixed result such as 60 and 10 after the restart
    // would mean that half a frame was saved.
    PlayerPrefs::SetInt("allExp", 60);
    PlayerPrefs::SetInt("resultExp", 0);
    Restart();  // the process dies before the end of the frame
    EXPECT_EQ(PlayerPrefs::GetInt("allExp"), 10);
    EXPECT_EQ(PlayerPrefs::GetInt("resultExp"), 10);
}

TEST_F(PlayerPrefsTest, AFailedCommitWritesNothingAndLandsWholeOnTheNextFrame) {
    PlayerPrefs::SetInt("allExp", 10);
    StepFrames(1);
    // Another writer holds the file's write lock for the whole frame.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(_path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without writing anything. In WAL mode readers
    // still get through, which lets RawValue look at the file during the lock.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    PlayerPrefs::SetInt("allExp", 60);
    PlayerPrefs::SetInt("resultExp", 0);
    StepFrames(1);
    EXPECT_TRUE(LoggedContaining("Stored settings couldn't be saved to '" + _path + "'"));
    EXPECT_TRUE(PlayerPrefs::hasPendingWrites());
    EXPECT_EQ(RawValue("allExp"), "10");
    EXPECT_EQ(RawValue("resultExp"), std::nullopt);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Nothing is set again here: the batch kept from the failed frame must be retried by itself.
    StepFrames(1);
    EXPECT_FALSE(PlayerPrefs::hasPendingWrites());
    EXPECT_EQ(RawValue("allExp"), "60");
    EXPECT_EQ(RawValue("resultExp"), "0");
}

struct CommitTrigger {
    const char* name;
    std::function<void()> trigger;
    friend void PrintTo(const CommitTrigger& c, std::ostream* os) { *os << c.name; }
};

TEST_F(PlayerPrefsTest, SavePauseAndQuitCommitAtOnce) {
    const CommitTrigger cases[] = {
        {"Save", [] { PlayerPrefs::Save(); }},
        {"app pause", [] { Application::NotifyPause(true); }},
        {"quit", [] { Application::Quit(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        PlayerPrefs::SetString("when", c.name);
        // The file still holds the previous round's name, so this proves that the new value isn't
        // there before the trigger runs. Without it a commit made by SetString itself would go
        // unnoticed.
        ASSERT_NE(RawValue("when"), std::optional<std::string>(c.name));
        c.trigger();
        EXPECT_EQ(RawValue("when"), std::optional<std::string>(c.name));
    }
}

TEST_F(PlayerPrefsTest, InstallingTheSamePathAgainKeepsUncommittedWrites) {
    PlayerPrefs::SetInt("a", 1);
    InstallStorage(_path);
    StepFrames(1);
    EXPECT_EQ(RawValue("a"), "1");
}

TEST_F(PlayerPrefsTest, WithoutAStoreValuesLiveInMemory) {
    // Drops the store that SetUp installed. The frame end must still clear the pending writes,
    // although there is no file to take them.
    ResetEngine();
    PlayerPrefs::SetInt("a", 1);
    StepFrames(1);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_FALSE(PlayerPrefs::hasPendingWrites());
    EXPECT_EQ(PlayerPrefs::path(), "");
}

TEST(DefaultSettingsPath, FollowsXdgDataHomeThenHome) {
    // The values are copied because setenv may invalidate what getenv returned; afterwards the
    // pointers only tell whether a variable was set. The checks are EXPECT, not ASSERT, so a
    // failure still reaches the restoring lines.
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const std::string keepXdg = savedXdg ? savedXdg : "";
    const char* savedHome = std::getenv("HOME");
    const std::string keepHome = savedHome ? savedHome : "";
    setenv("XDG_DATA_HOME", "/data/x", 1);
    EXPECT_EQ(DefaultSettingsPath(), "/data/x/hospital/settings.db");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/kid", 1);
    EXPECT_EQ(DefaultSettingsPath(), "/home/kid/.local/share/hospital/settings.db");
    if (savedXdg) setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
    if (savedHome) setenv("HOME", keepHome.c_str(), 1);
}

}  // namespace
}  // namespace Engine
