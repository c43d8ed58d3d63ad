/*
 * Runs the settings store against damaged, locked, half-made, read-only and missing files, and
 * checks what stays on disk, what is logged and which values come back. The fixture gives a test
 * its own folder, helpers put the store into a bad state, and InstallStorage then opens it. Where
 * another process is needed, a forked child talks to the test over two pipes, so the test decides
 * when it starts, lets go of a lock or is killed. Tests step a frame after setting a value because
 * the commit runs from a frame hook.
 */
#include "engine/storage/SettingsDatabase.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "engine/testing/EngineTest.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string, the same as an empty file.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole content and creates a missing file, but not a missing folder.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// sqlite3_open creates a missing file, so this also makes stores from nothing. The ASSERT leaves
// only this helper; the calling test goes on.
void Sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Every key of the store at `path`, read as another program would.
std::set<std::string> RawKeys(const std::string& path) {
    std::set<std::string> keys;
    sqlite3* db = nullptr;
    // Read-only, so that looking at a missing store gives an empty set instead of creating the
    // file.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT key FROM prefs", -1, &st, nullptr);
        // `st` stays null when the table is missing, and the result is then an empty set.
        while (st && sqlite3_step(st) == SQLITE_ROW)
            keys.insert(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    // A failed open can still hand back a handle, so the close stands outside the condition.
    sqlite3_close(db);
    return keys;
}

// The pipes between a test and a child process of its own.
struct ChildIo {
    int in = -1;
    int out = -1;
    void Say(const std::string& text) const {
        // A pipe may take fewer bytes than offered, so each pass goes on from where the last write
        // stopped.
        for (size_t done = 0; done < text.size();) {
            const ssize_t n = write(out, text.data() + done, text.size() - done);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }
    // Blocks until the test says something (or ends).
    char Hear() const {
        char c = 0;
        // A closed pipe and a read error both come back as '\0', so a child waiting here also
        // wakes when the test's end is gone.
        return read(in, &c, 1) == 1 ? c : '\0';
    }
};

// Another process on the same store: a second run of the game, another program holding the
// file, a run that is killed. `body` runs after fork, its result is sent back, and the child
// ends without running the test's exit handlers.
class Child {
public:
    using Body = std::function<std::string(ChildIo&)>;
    // With `waitForGo` the body starts only at Go(), so that several children start together.
    explicit Child(Body body, bool waitForGo = false) {
        // In each pair, index 0 is the end to read from and index 1 the end to write to.
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            // If the child kept its own copy of this write end, Hear() could never see the pipe
            // close.
            close(toChild[1]);
            close(fromChild[0]);
            ChildIo io{toChild[0], fromChild[1]};
            if (waitForGo) io.Hear();
            // The body runs to its end first, so whatever it said itself comes before its result.
            io.Say(body(io));
            _exit(0);
        }
        close(toChild[0]);
        // The parent must drop its copy of the child's write end, or the reading loop in Finish()
        // would never reach the end of the pipe.
        close(fromChild[1]);
        _toChild = toChild[1];
        _fromChild = fromChild[0];
    }
    // A failed ASSERT can leave the test early, and the child must not outlive it. Kill() and
    // Finish() set `_pid` to -1, so a child already waited for is not signalled again.
    ~Child() {
        if (_pid > 0) Kill();
        if (_toChild >= 0) close(_toChild);
        if (_fromChild >= 0) close(_fromChild);
    }
    // A copy would close the same descriptors and wait for the same process a second time.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return _pid > 0; }
    void Tell(char c) const { [[maybe_unused]] auto n = write(_toChild, &c, 1); }
    void Go() const { Tell('g'); }
    // One line the child said, without its end.
    std::string HearLine() const {
        // Reads byte by byte so that nothing after the line end is taken; later output is still
        // there for the next HearLine() or for Finish().
        std::string line;
        for (char c = 0; read(_fromChild, &c, 1) == 1 && c != '\n';) line += c;
        return line;
    }
    void Kill() {
        // SIGKILL can't be caught, so the child closes no database and rolls nothing back itself.
        // Waiting for it ensures that its file locks are gone before the test goes on.
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
        _pid = -1;
    }
    // Waits for the child to end and gives what it said that was not heard yet.
    std::string Finish() {
        std::string out;
        char buffer[4096];
        // The output is drained before waiting: a child with more to say than the pipe holds would
        // block in write, and the two would wait for each other forever.
        for (ssize_t n; (n = read(_fromChild, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
        // The exit status is not looked at, so a child that ended early shows only through what it
        // didn't say.
        waitpid(_pid, nullptr, 0);
        _pid = -1;
        return out;
    }

private:
    pid_t _pid = -1;
    int _toChild = -1;
    int _fromChild = -1;
};

// In a child: gives up the superuser's power to write anything, so that file permissions hold.
void BecomeNobody() {
    if (geteuid() != 0) return;
    constexpr uid_t NOBODY = 65534;
    // Groups and group id go first, because after setuid the process no longer has the right to
    // change them. On failure the child exits without a result, which the test sees as missing
    // output.
    if (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0) _exit(3);
}

// Gives a test a folder of its own and the steps for making, damaging and checking a store in it.
// The members are public because the case tables reach them through a DamagedStoreTest reference.
class DamagedStoreTest : public Testing::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep test programs running side by side out of each
        // other's folders.
        _dir = fs::path(::testing::TempDir()) / ("store-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        _path = (_dir / "settings.db").string();
    }
    void TearDown() override {
        // The engine is reset before the folder goes, so the storage reset hook runs while the
        // files still exist.
        EngineTest::TearDown();
        fs::remove_all(_dir);
    }
    // A healthy store holding `values` rows, made the way the game makes it.
    void MakeStore(int values) {
        InstallStorage(_path);
        // With 400 values this is at least 80,000 bytes of text, spread over many database pages,
        // so cutting the file in half loses real content.
        for (int i = 0; i < values; ++i)
            PlayerPrefs::SetString("sticker_attach_info_" + std::to_string(i), std::string(200, 'x'));
        PlayerPrefs::SetInt("allExp", 777);
        StepFrames(1);
        // Closing the store completes the file, and the reset gives the open under test an engine
        // that holds none of these values.
        ShutdownStorage();
        ResetEngine();
    }
    std::vector<fs::path> DamagedFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(_dir)) {
            const std::string name = e.path().filename().string();
            // `rfind` at position 0 is a prefix test. The -wal and -shm companions are left out,
            // so one store moved aside counts as one file.
            if (name.rfind("settings.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos)
                out.push_back(e.path());
        }
        return out;
    }
    // The fresh store works: a value written now is there after a restart.
    void ExpectFreshWorkingStore() {
        // A leftover "allExp" would mean that values of the damaged store had leaked into the new
        // one.
        EXPECT_FALSE(PlayerPrefs::HasKey("allExp"));
        ExpectFreshValueSurvivesRestart();
    }
    void ExpectFreshValueSurvivesRestart() {
        PlayerPrefs::SetInt("fresh", 1);
        StepFrames(1);
        // There is no ShutdownStorage() here: the reset hook discards, so the value can only come
        // back if the stepped frame had committed it.
        ResetEngine();
        InstallStorage(_path);
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
    }

    // A case of a table: a fresh engine, an empty log and an empty folder.
    void StartAfresh() {
        ResetEngine();
        ClearLogs();
        // Files can't be removed from a folder without write permission, which a case may have
        // taken away.
        fs::permissions(_dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    // Every error logged, one a line (what a child reports).
    std::string Errors() const {
        std::string out;
        // Other log types are left out, so exact comparisons hold whatever else is logged. A
        // forked child begins with a copy of the parent's lines, which is why tables clear the log
        // for each case.
        for (const auto& line : logs())
            if (line.type == ELogType::Error) out += line.text + "\n";
        return out;
    }
    // Makes a store holding "allExp" = 777 with another tool, as a store of an earlier run.
    void MakeStoreWithProgress() const {
        // Plain SQL goes round PlayerPrefs, so the open under test is the first time the engine
        // meets this store.
        Sql(_path,
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
            "PRAGMA user_version = 1; INSERT INTO prefs VALUES ('allExp', 0, 777);");
    }
    // Matches anywhere in the name, so unlike DamagedFiles() it also notices a -wal or -shm file
    // moved aside.
    bool NothingMovedAside() const {
        for (const auto& e : fs::directory_iterator(_dir))
            if (e.path().filename().string().find(".damaged-") != std::string::npos) return false;
        return true;
    }

    fs::path _dir;
    std::string _path;
};

// One row of the table: `damage` leaves a bad file at `_path`, and `reason` is text the log must
// contain.
struct Damage {
    const char* name;
    std::function<void(DamagedStoreTest&)> damage;
    const char* reason;
    friend void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }
};

TEST_F(DamagedStoreTest, AnUnreadableStoreIsKeptAsideAndAFreshOneStarts) {
    const Damage cases[] = {
        {"garbage", [](DamagedStoreTest& t) { WriteBytes(t._path, std::string(4096, 'G')); }, "file is not a database"},
        {"truncated",
         [](DamagedStoreTest& t) {
             // The header still describes the full page count while half of the pages are gone.
             t.MakeStore(400);
             fs::resize_file(t._path, fs::file_size(t._path) / 2);
         },
         "malformed"},
        {"header only",
         [](DamagedStoreTest& t) {
             t.MakeStore(1);
             // 60 bytes is less than SQLite's 100-byte file header, so not even the header is
             // whole.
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
             // The table itself stays good; only the version number should make the store
             // unreadable.
             Sql(t._path, "PRAGMA user_version = 9;");
         },
         "schema version 9"},
        {"value of unknown kind",
         [](DamagedStoreTest& t) {
             t.MakeStore(1);
             // The columns are key, kind and value. One row with kind 7 is expected to send the
             // whole store aside, not just that row.
             Sql(t._path, "INSERT INTO prefs VALUES ('odd', 7, x'00');");
         },
         "a value of unknown kind under 'odd'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartAfresh();
        c.damage(*this);
        // Taken before the open, which moves the file away.
        const std::string before = ReadBytes(_path);

        InstallStorage(_path);

        const auto damaged = DamagedFiles();
        // Must be an ASSERT, because the next lines index the first entry.
        ASSERT_EQ(damaged.size(), 1u);
        EXPECT_EQ(ReadBytes(damaged[0]), before) << "the damaged file is kept as it was";
        EXPECT_TRUE(LoggedContaining("Stored settings at '" + _path + "' couldn't be read (")) << c.name;
        EXPECT_TRUE(LoggedContaining(c.reason)) << (logs().empty() ? "" : logs().back().text);
        EXPECT_TRUE(LoggedContaining("kept as '" + damaged[0].string() + "', starting with empty settings."));
        ExpectFreshWorkingStore();
    }
}

// A program holding the store under an exclusive lock until told to let go (or for `holdMs`).
std::unique_ptr<Child> HoldStore(const std::string& path, int holdMs = -1) {
    auto holder = std::make_unique<Child>([path, holdMs](ChildIo& io) {
        sqlite3* db = nullptr;
        // BEGIN EXCLUSIVE takes the lock at once, where a plain BEGIN would put it off until the
        // first access.
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
            sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr) != SQLITE_OK)
            return std::string("no lock");
        // Said only once the lock is held, so when HoldStore() returns the store is already
        // locked. A child that failed says "no lock" instead, and the check below reports it.
        io.Say("locked\n");
        if (holdMs >= 0) {
            // usleep counts microseconds: a hold of 500 ms becomes 500,000.
            usleep(static_cast<useconds_t>(holdMs) * 1000);
        } else {
            io.Hear();
        }
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return std::string("released");
    });
    EXPECT_EQ(holder->HearLine(), "locked");
    return holder;
}

TEST_F(DamagedStoreTest, AStoreLockedByAnotherProgramIsWaitedForThenLeftAloneAndTheRunIsMemoryOnly) {
    MakeStoreWithProgress();
    // Compared again after the run, to show that waiting and giving up left every byte alone.
    const std::string before = ReadBytes(_path);
    auto holder = HoldStore(_path);

    InstallStorage(_path);

    // Equality on the full text also proves that this is the only error so far.
    EXPECT_EQ(Errors(), "Stored settings at '" + _path +
                            "' are in use by another program (database is locked); after waiting " +
                            std::to_string(SettingsDatabase::OPEN_WAIT_MS) +
                            " ms this run keeps its settings in memory only and saves nothing.\n");
    PlayerPrefs::SetInt("allExp", 5);
    // Each of these frames runs the commit hook, and none of them may log the error again.
    StepFrames(3);
    EXPECT_EQ(PlayerPrefs::GetInt("allExp"), 5) << "the run goes on in memory";
    EXPECT_EQ(CountLogged(ELogType::Error), 1) << "said once";
    // Any byte ends the holder's Hear(); it then rolls back and closes.
    holder->Tell('x');
    EXPECT_EQ(holder->Finish(), "released");
    EXPECT_TRUE(NothingMovedAside());
    EXPECT_EQ(ReadBytes(_path), before);

    ResetEngine();
    ClearLogs();
    InstallStorage(_path);
    // The 5 set earlier lived in memory only, so the reopened store must still give 777.
    EXPECT_EQ(PlayerPrefs::GetInt("allExp"), 777) << "the progress is all there once the lock is gone";
    EXPECT_EQ(CountLogged(ELogType::Error), 0);
}

TEST_F(DamagedStoreTest, ALockHeldForAMomentIsWaitedFor) {
    MakeStoreWithProgress();
    // The test holds only while OPEN_WAIT_MS is longer than these 500 ms; keep that order when
    // changing either.
    auto holder = HoldStore(_path, 500);

    InstallStorage(_path);

    EXPECT_EQ(PlayerPrefs::GetInt("allExp"), 777);
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(holder->Finish(), "released");
    ExpectFreshValueSurvivesRestart();
}

struct Unfinished {
    const char* name;
    const char* sql;  // what the killed run had done to the file
    friend void PrintTo(const Unfinished& c, std::ostream* os) { *os << c.name; }
};

TEST_F(DamagedStoreTest, AFileWithoutTheTableIsANewStore) {
    // In the last case the transaction is never committed, so the table must not count as made.
    const Unfinished cases[] = {
        {"an empty file", ""},
        {"killed after choosing its log", "PRAGMA journal_mode=WAL;"},
        {"killed while making the table",
         "PRAGMA journal_mode=WAL; BEGIN; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
         "value); PRAGMA user_version = 1;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartAfresh();
        const std::string path = _path;
        const std::string sql = c.sql;
        Child run([path, sql](ChildIo& io) {
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
            io.Say("ready\n");
            // Keeps the connection open until the kill. No byte is ever sent, so the body never
            // returns and nothing is closed properly.
            io.Hear();
            return std::string();
        });
        ASSERT_EQ(run.HearLine(), "ready");
        run.Kill();
        // Opening the connection creates the file even when there is no SQL to run, as in the
        // first case.
        ASSERT_TRUE(fs::exists(_path));

        InstallStorage(_path);

        EXPECT_EQ(Errors(), "");
        EXPECT_TRUE(NothingMovedAside());
        ExpectFreshWorkingStore();
    }
}

TEST_F(DamagedStoreTest, AStoreKilledWhileBeingCreatedOpensAsNew) {
    constexpr int ROUNDS = 20;
    auto storePath = [this](int round, int i) {
        // Round and index are both in the name, so every store is made from nothing.
        return (_dir / ("r" + std::to_string(round) + "-" + std::to_string(i) + ".db")).string();
    };
    for (int round = 1; round <= ROUNDS; ++round) {
        Child maker([&storePath, round](ChildIo& io) {
            for (int i = 0;; ++i) {
                // The index is said before the store is made, so the parent hears it while the
                // work is about to begin.
                io.Say(std::to_string(i) + "\n");
                PrefMap values;
                SettingsDatabase::Open(storePath(round, i), values);
            }
            return std::string();
        });
        // Killed just after it starts making its round-th store: somewhere inside making it.
        while (maker.HearLine() != std::to_string(round)) {
        }
        // Volatile keeps the compiler from dropping the loop. It counts to 3,000 in round 1 and
        // 60,000 in round 20, so the kill lands at different points of the work.
        volatile int spin = 0;
        while (spin < round * 3000) spin = spin + 1;
        maker.Kill();

        // Round 3 checks stores 0 to 4: 0 to 2 were finished, 3 was being made when the kill was
        // prepared, and 4 may be begun or not exist at all.
        for (int i = 0; i <= round + 1; ++i) {
            SCOPED_TRACE("round " + std::to_string(round) + ", store " + std::to_string(i));
            ResetEngine();
            ClearLogs();
            InstallStorage(storePath(round, i));
            EXPECT_EQ(Errors(), "");
            PlayerPrefs::SetInt("after", i);
            StepFrames(1);
            // An exact set, so anything beyond the key just written fails too.
            EXPECT_EQ(RawKeys(storePath(round, i)), std::set<std::string>{"after"});
        }
    }
    ResetEngine();
    for (const auto& e : fs::directory_iterator(_dir)) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.find(".damaged-"), std::string::npos) << name;
        EXPECT_EQ(name.find(".new-"), std::string::npos) << name << ": a dead run's draft is cleared away";
    }
}

TEST_F(DamagedStoreTest, TwoRunsStartingTogetherOnAMissingStoreKeepTheirWritesOrSaySoAndMoveNothingAside) {
    constexpr int PAIRS = 30;
    constexpr int FRAMES = 5;
    int memoryOnlyRuns = 0;
    for (int pair = 0; pair < PAIRS; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        StartAfresh();
        std::vector<std::unique_ptr<Child>> runs;
        for (int n = 0; n < 2; ++n) {
            // Both children are forked and held back first; Go() then releases them close
            // together.
            runs.push_back(std::make_unique<Child>(
                [this, n, pair](ChildIo&) {
                    // The second run starts up to 3 ms later, so that it meets the first one at every
                    // step of making the store.
                    if (n == 1) usleep(static_cast<useconds_t>(pair % 10) * 300);
                    InstallStorage(_path);
                    for (int frame = 0; frame < FRAMES; ++frame) {
                        // The run number is in the key, so neither run can overwrite the other's
                        // values and a lost write shows as a missing key.
                        PlayerPrefs::SetInt("run" + std::to_string(n) + "-" + std::to_string(frame), frame);
                        StepFrames(1);
                    }
                    ShutdownStorage();
                    // Read after the shutdown, so errors from the last commit are included.
                    return Errors();
                },
                true));
            ASSERT_TRUE(runs.back()->started());
        }
        for (auto& run : runs) run->Go();
        std::string said[2];
        for (int n = 0; n < 2; ++n) said[n] = runs[static_cast<size_t>(n)]->Finish();

        const std::set<std::string> kept = RawKeys(_path);
        for (int n = 0; n < 2; ++n) {
            SCOPED_TRACE("run " + std::to_string(n));
            // A run that gave up waiting is excused from having its keys in the store, but it must
            // have said so in exactly one line.
            if (said[n].find("are in use by another program") != std::string::npos) {
                ++memoryOnlyRuns;
                EXPECT_EQ(std::count(said[n].begin(), said[n].end(), '\n'), 1) << said[n];
                continue;
            }
            EXPECT_EQ(said[n], "");
            for (int frame = 0; frame < FRAMES; ++frame)
                EXPECT_TRUE(kept.count("run" + std::to_string(n) + "-" + std::to_string(frame)));
        }
        EXPECT_TRUE(NothingMovedAside());
    }
    EXPECT_LT(memoryOnlyRuns, PAIRS) << "sharing one store is the usual outcome";
}

// `said` is the tail of the message after the path, so it starts with the closing quote.
// `valuesRead` tells whether the child sees the stored 777 or the default 0.
struct Unwritable {
    const char* name;
    std::function<void(DamagedStoreTest&)> make;
    const char* said;  // the one error the run logs
    bool valuesRead;
    friend void PrintTo(const Unwritable& c, std::ostream* os) { *os << c.name; }
};

TEST_F(DamagedStoreTest, AStoreThatCannotBeWrittenIsReadWhereItCanBeAndTheLogIsTrue) {
    const Unwritable cases[] = {
        {"read-only file and folder", [](DamagedStoreTest& t) { t.MakeStoreWithProgress(); },
         "' can't be written (the file or its folder is read-only); this run's changes are kept in memory only.", true},
        {"read-only file and folder after a run that left its log",
         [](DamagedStoreTest& t) {
             t.MakeStoreWithProgress();
             // WAL mode is recorded in the database file, so it still applies when the child opens
             // the store.
             Sql(t._path, "PRAGMA journal_mode=WAL;");
         },
         "' can't be written (the file or its folder is read-only); this run's changes are kept in memory only.", true},
        {"a damaged store in a read-only folder",
         [](DamagedStoreTest& t) { WriteBytes(t._path, std::string(4096, 'G')); },
         "' couldn't be read (file is not a database) and couldn't be moved aside (Permission denied); this run keeps "
         "its settings in memory only and saves nothing.",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartAfresh();
        c.make(*this);
        fs::permissions(_path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // The execute bits stay so that another user can still enter the folder; without write
        // permission nothing in it can be created or renamed.
        fs::permissions(_dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        const std::string before = ReadBytes(_path);

        // Giving up root can't be undone, so it happens in a child and the test process keeps its
        // rights.
        Child run([this](ChildIo&) {
            BecomeNobody();
            InstallStorage(_path);
            std::string out = "allExp=" + std::to_string(PlayerPrefs::GetInt("allExp")) + "\n";
            PlayerPrefs::SetInt("allExp", 800);
            StepFrames(3);
            // A second change after the first was refused: the exact comparison below allows one
            // error for both.
            PlayerPrefs::SetInt("resultExp", 5);
            StepFrames(3);
            ShutdownStorage();
            return out + Errors();
        });
        const std::string said = run.Finish();
        // Restored before the checks, so the folder can be cleaned up whatever they find.
        fs::permissions(_dir, fs::perms::owner_all);

        EXPECT_EQ(said, std::string("allExp=") + (c.valuesRead ? "777" : "0") + "\nStored settings at '" + _path +
                            c.said + "\n");
        EXPECT_EQ(ReadBytes(_path), before);
        EXPECT_TRUE(NothingMovedAside());
    }
}

TEST_F(DamagedStoreTest, AMissingStoreStartsEmptyWithoutComplaint) {
    // Neither folder exists yet, so opening has to create both.
    InstallStorage((_dir / "new" / "deeper" / "settings.db").string());
    EXPECT_EQ(CountLogged(ELogType::Error), 0);
    PlayerPrefs::SetInt("a", 1);
    StepFrames(1);
    EXPECT_TRUE(fs::exists(_dir / "new" / "deeper" / "settings.db"));
}

TEST_F(DamagedStoreTest, ALeftoverLogWithoutItsStoreIsMovedAsideNotReplayed) {
    // SQLite looks for a log under exactly this name beside "settings.db", so a new store there
    // would meet it.
    WriteBytes(_path + "-wal", "stale log");
    InstallStorage(_path);
    const auto damaged = DamagedFiles();
    // DamagedFiles() skips -wal names, so zero means no main file was moved; the loop below finds
    // the log by its content.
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
    // 1000 is taken by a store and 1001 by a log alone, so the search goes on to 1002. The free
    // 999 above is used as given.
    EXPECT_EQ(SettingsDatabase::DamagedName(path, 1000), path + ".damaged-1002");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace Engine
