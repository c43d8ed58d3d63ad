/*
 * Keeps typed settings in one SQLite file and decides what to do when that file is missing,
 * locked, damaged or not writable. Open drives it: it clears stale drafts, creates the store if
 * there is none, then reads and checks it through ReadStore, and the resulting ERead kind picks
 * between using the file, moving it aside for a fresh one, and giving up so that settings stay in
 * memory. Only the Damaged kind lets a file be moved, so how Failure sorts SQLite's codes decides
 * whether user data stays in place. After a successful open, Commit writes batches with the two
 * statements made by Prepare.
 */
#include "engine/storage/SettingsDatabase.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Debug.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

// `value` has no declared type, so SQLite keeps what was bound: the text "12" stays text and
// doesn't become a number. The user_version here must equal SCHEMA_VERSION, or ReadAll calls each
// new store damaged.
constexpr const char* CREATE_SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
    "PRAGMA user_version = 1;";

// Runs one or more statements. SQLite allocates the message, so it is copied into `error` and then
// released with sqlite3_free, which accepts null.
bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

std::string LastError(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Gives a database in WAL mode the settings table, in one transaction begun by `begin`.
bool MakeTable(sqlite3* db, const char* begin, std::string& why) {
    if (Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", why) && Exec(db, begin, why)) {
        if (Exec(db, CREATE_SCHEMA, why) && Exec(db, "COMMIT", why)) return true;
        // Also reached when COMMIT fails, which can leave the transaction open. It bypasses Exec
        // so that `why` keeps the first error.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return false;
}

// Looks at the link itself, not its target, so a dangling symbolic link counts as existing and
// isn't taken for a free name.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

long long NowUnixMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The empty suffix stands for the database itself and must stay first: MoveAside relies on it to
// stop before touching a companion.
constexpr const char* COMPANIONS[] = {"", "-wal", "-shm", "-journal"};

void RemoveWithCompanions(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : COMPANIONS) fs::remove(path + suffix, ec);
}

// What reading a store found.
enum class ERead {
    Ok,
    NoTable,      // a database without any table: a store whose making never finished
    Locked,       // another program holds it
    Damaged,      // not a database, or failing its integrity or layout check
    Unavailable,  // it can't be opened or read now (permissions, I/O): no sign of damage
};

struct ReadOutcome {
    ERead kind = ERead::Ok;
    std::string why;
    int code = SQLITE_OK;  // SQLite's extended result code of the failure
};

// Sorts by the low byte, the primary code: the extended code 517 gives 517 & 0xff = 5,
// SQLITE_BUSY, hence Locked. A short read is the one I/O error counted as damage, and needs the
// full code, since its low byte is shared with the other I/O errors. Codes not listed stay
// Unavailable, which leaves the file alone.
ReadOutcome Failure(sqlite3* db, int code) {
    ReadOutcome out{ERead::Unavailable, db ? LastError(db) : sqlite3_errstr(code), code};
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            out.kind = ERead::Locked;
            break;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            out.kind = ERead::Damaged;
            break;
        default:
            if (code == SQLITE_IOERR_SHORT_READ) out.kind = ERead::Damaged;
            break;
    }
    return out;
}

ReadOutcome Failure(sqlite3* db) { return Failure(db, sqlite3_extended_errcode(db)); }

ReadOutcome Damage(std::string why) { return {ERead::Damaged, std::move(why), SQLITE_CORRUPT}; }

// Owns a prepared statement for one scope. If preparing fails `st` stays null, which callers test
// before stepping; finalizing null does nothing.
struct Statement {
    sqlite3_stmt* st = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Statement() { sqlite3_finalize(st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

// Takes the length from SQLite instead of looking for a terminator, so "a\0b" comes back with all
// 3 bytes. A NULL column gives an empty string.
std::string ColumnText(sqlite3_stmt* st, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, column))) : std::string();
}

// Checks the layout and reads every row.
ReadOutcome ReadAll(sqlite3* db, PrefMap& values) {
    std::string error;
    // One read transaction spans the checks and the rows, so they see the same state even if
    // another program commits in between.
    if (!Exec(db, "BEGIN", error)) return Failure(db);
    // Being declared before the statements, it is destroyed after them, so they are finalized
    // before the rollback. A returned Failure(db) is built earlier still, while the connection
    // holds the original error.
    struct Rollback {
        sqlite3* db;
        ~Rollback() { sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr); }
    } rollback{db};

    {
        Statement check(db, "PRAGMA quick_check");
        // quick_check answers a healthy file with the single row "ok"; otherwise its first row
        // describes a problem.
        if (!check.st || sqlite3_step(check.st) != SQLITE_ROW) return Failure(db);
        const std::string result = ColumnText(check.st, 0);
        if (result != "ok") return Damage("integrity check: " + result);
    }
    {
        // Counts entries of any name. None at all means an unfinished store, which can be
        // completed; other tables without `prefs` mean a foreign file, reported as damage below.
        Statement tables(db, "SELECT count(*) FROM sqlite_master");
        if (!tables.st || sqlite3_step(tables.st) != SQLITE_ROW) return Failure(db);
        if (sqlite3_column_int(tables.st, 0) == 0) return {ERead::NoTable, "no table", SQLITE_OK};
    }
    int rc = SQLITE_OK;
    {
        // For a missing table this yields no rows instead of an error, so an empty list means
        // there is no `prefs`. Ordering by cid makes the comparison depend on column order.
        Statement info(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid");
        if (!info.st) return Failure(db);
        std::vector<std::string> columns;
        while ((rc = sqlite3_step(info.st)) == SQLITE_ROW) columns.push_back(ColumnText(info.st, 0));
        if (rc != SQLITE_DONE) return Failure(db);
        if (columns.empty()) return Damage("no table 'prefs'");
        if (columns != std::vector<std::string>{"key", "kind", "value"})
            return Damage("table 'prefs' has other columns");
    }
    {
        Statement version(db, "PRAGMA user_version");
        // A version that can't be read becomes -1, which never matches.
        const int v = version.st && sqlite3_step(version.st) == SQLITE_ROW ? sqlite3_column_int(version.st, 0) : -1;
        if (v != SettingsDatabase::SCHEMA_VERSION) return Damage("schema version " + std::to_string(v));
    }

    Statement rows(db, "SELECT key, kind, value FROM prefs");
    if (!rows.st) return Failure(db);
    sqlite3_stmt* st = rows.st;
    PrefMap read;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT) return Damage("a key that is not text");
        std::string key = ColumnText(st, 0);
        const int kind = sqlite3_column_int(st, 1);
        const int type = sqlite3_column_type(st, 2);
        PrefValue value;
        if (kind == 0 && type == SQLITE_INTEGER) {
            // Read as 64 bits so that the range can be checked before narrowing: 2147483648 is
            // reported as damage instead of wrapping to a negative int.
            const sqlite3_int64 v = sqlite3_column_int64(st, 2);
            if (v < INT_MIN || v > INT_MAX) return Damage("an int out of range under '" + key + "'");
            value = static_cast<int>(v);
        } else if (kind == 1 && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            // Each float is exact as a double, so 0.1f comes back as the same float. An integer
            // under this kind is accepted too: 3 reads as 3.0f.
            value = static_cast<float>(sqlite3_column_double(st, 2));
        } else if (kind == 2 && type == SQLITE_TEXT) {
            value = ColumnText(st, 2);
        } else {
            return Damage("a value of unknown kind under '" + key + "'");
        }
        read.insert_or_assign(std::move(key), std::move(value));
    }
    if (rc != SQLITE_DONE) return Failure(db);
    // Handed over only after the last row, so a failure halfway leaves the caller's map as it was.
    values = std::move(read);
    return {};
}

// A store opened and read, or the reason it could not be.
struct Reading {
    struct Close {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    std::unique_ptr<sqlite3, Close> db;
    ReadOutcome outcome;
    bool readOnly = false;
};

Reading OpenAndRead(const std::string& target, int flags, PrefMap& values) {
    Reading r;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(target.c_str(), &db, flags, nullptr);
    // SQLite usually hands out a connection even when opening fails; taking it over before the
    // check closes it on that path and keeps its error text readable.
    r.db.reset(db);
    if (rc != SQLITE_OK) {
        r.outcome = Failure(db, sqlite3_extended_errcode(db));
        return r;
    }
    sqlite3_busy_timeout(db, SettingsDatabase::OPEN_WAIT_MS);
    r.outcome = ReadAll(db, values);
    // Asked of SQLite because a write-protected file can open read-only even though READWRITE was
    // requested.
    r.readOnly = sqlite3_db_readonly(db, "main") == 1;
    return r;
}

// `path` as the file name of an SQLite URI.
std::string UriPath(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// A missing log makes file_size report an error, which counts as nothing to replay.
bool HasLogToReplay(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path + "-wal", ec);
    return !ec && size > 0;
}

// The store at `path`, read. A file without any table gets the table: the run that made it was
// ended before it could add it. A store SQLite can't open for writing (a folder that can't be
// written keeps it from making the log's index) is read read-only.
Reading ReadStore(const std::string& path, PrefMap& values) {
    Reading r = OpenAndRead(path, SQLITE_OPEN_READWRITE, values);
    if (r.outcome.kind == ERead::NoTable && !r.readOnly) {
        std::string why;
        // This file is at its public path, where other programs may have it open, so the write
        // lock is taken up front. CreateStore works on a private draft and uses a plain BEGIN.
        if (!MakeTable(r.db.get(), "BEGIN IMMEDIATE", why)) {
            ReadOutcome failed = Failure(r.db.get());
            failed.why = why;
            r.outcome = failed;
            return r;
        }
        // Reads again from the start, so the completed store passes the same checks as any other.
        r = OpenAndRead(path, SQLITE_OPEN_READWRITE, values);
    }
    // Tries the gentler mode first: mode=ro still honours locks and the log, while immutable=1
    // makes SQLite ignore both.
    if (r.outcome.kind == ERead::Unavailable &&
        ((r.outcome.code & 0xff) == SQLITE_READONLY || (r.outcome.code & 0xff) == SQLITE_CANTOPEN) &&
        fs::is_regular_file(path)) {
        const std::string uri = "file:" + UriPath(path);
        Reading readOnly = OpenAndRead(uri + "?mode=ro", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, values);
        // Without a log to replay the file alone holds every value, so it can be read as it lies.
        if (readOnly.outcome.kind == ERead::Unavailable && !HasLogToReplay(path))
            readOnly = OpenAndRead(uri + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, values);
        // The fallback replaces the first result only if it gave a usable store. Otherwise the
        // first reason stays for the caller to report.
        if (readOnly.outcome.kind == ERead::Ok || readOnly.outcome.kind == ERead::NoTable) r = std::move(readOnly);
    }
    // A store that can't be written and has no table yet is empty.
    if (r.outcome.kind == ERead::NoTable && r.readOnly) r.outcome = {};
    return r;
}

// The process id in the name lets RemoveStaleDrafts tell whether the maker is still running.
std::string DraftName(const std::string& path, long pid) { return path + ".new-" + std::to_string(pid); }

// Drafts of new stores whose makers died before linking them in.
void RemoveStaleDrafts(const std::string& path) {
    const fs::path file(path);
    const std::string prefix = file.filename().string() + ".new-";
    std::error_code ec;
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        size_t digits = 0;
        while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits]))) ++digits;
        // Nine digits at most, so 999999999 still fits a pid_t and stol can't overflow. Text after
        // the digits is allowed: "settings.db.new-4242-wal" gives 4242, so a draft's companions go
        // too.
        if (digits == 0 || digits > 9) continue;
        const long pid = std::stol(rest.substr(0, digits));
        // Signal 0 sends nothing and only tests for the process. ESRCH alone proves it gone; a
        // refusal for lack of permission means that it lives. A draft with our own id comes from
        // an earlier process that had the same number, as Open calls this before it creates a
        // draft.
        if (pid == getpid() || (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) {
            std::error_code removeError;
            fs::remove(it->path(), removeError);
        }
    }
}

// Makes a store beside `path` and links it in only once it is whole, so a store is either absent or
// complete whenever a run is killed. A store another run linked in first is theirs to share.
bool CreateStore(const std::string& path, std::string& why) {
    std::error_code ec;
    const fs::path dir = fs::path(path).parent_path();
    // The error is not looked at here: if the folder can't be made, opening the draft fails and
    // supplies the reason.
    if (!dir.empty()) fs::create_directories(dir, ec);
    const std::string draft = DraftName(path, getpid());
    RemoveWithCompanions(draft);
    sqlite3* db = nullptr;
    bool made = sqlite3_open_v2(draft.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
                MakeTable(db, "BEGIN", why);
    if (!made && why.empty()) why = LastError(db);
    // Closing folds the draft's log into it: the draft is one whole file.
    if (sqlite3_close(db) != SQLITE_OK) {
        if (made) why = LastError(db);
        made = false;
        sqlite3_close_v2(db);
    }
    // EEXIST counts as success in both attempts: another run's store is in place, and Open goes on
    // to read that one. Neither call can overwrite an existing file, which a plain rename would
    // do.
    if (made && renameat2(AT_FDCWD, draft.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0 && errno != EEXIST) {
        // File systems without the no-replace rename still have hard links.
        if ((errno != EINVAL && errno != ENOSYS) || (link(draft.c_str(), path.c_str()) != 0 && errno != EEXIST)) {
            why = std::strerror(errno);
            made = false;
        }
    }
    // After a rename the draft name is already gone. After a hard link this drops only the second
    // name, and after a lost race it discards the unused draft.
    RemoveWithCompanions(draft);
    return made;
}

// Moves the store and its companion files aside, never over an existing file. False, with `error`
// set, when the store itself could not be moved (the companions then stay too).
bool MoveAside(const std::string& path, std::string& target, std::string& error) {
    // Companions take the same new stem, such as "settings.db.damaged-5000" with
    // "settings.db.damaged-5000-wal", so SQLite can still match the log to its database.
    target = SettingsDatabase::DamagedName(path, NowUnixMs());
    for (const char* suffix : COMPANIONS) {
        const std::string from = path + suffix;
        if (!Exists(from)) continue;
        std::error_code ec;
        fs::rename(from, target + suffix, ec);
        if (!ec) continue;
        // The database is the first entry, so returning here leaves its log beside it. A companion
        // that fails to move is only logged, since the store has already gone.
        if (suffix[0] == '\0') {
            error = ec.message();
            return false;
        }
        Debug::LogError("Couldn't move '" + from + "' aside: " + ec.message());
    }
    return true;
}

// A log without its database would be replayed into the new one. A store that appears meanwhile
// is another run's, and so is its log.
void MoveLeftoverLog(const std::string& path) {
    if (!Exists(path + "-wal") && !Exists(path + "-shm")) return;
    const std::string target = SettingsDatabase::DamagedName(path, NowUnixMs());
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ec;
        // Checked again before each move, because another run may link its store in between the
        // two.
        if (Exists(path)) return;
        if (Exists(path + suffix)) fs::rename(path + suffix, target + suffix, ec);
        if (ec) Debug::LogError("Couldn't move '" + path + suffix + "' aside: " + ec.message());
    }
}

}  // namespace

// Takes ownership of `db`; the destructor closes it.
SettingsDatabase::SettingsDatabase(std::string path, sqlite3* db, bool readOnly)
    : _path(std::move(path)), _db(db), _readOnly(readOnly) {}

SettingsDatabase::~SettingsDatabase() {
    // The statements belong to the connection and go first. They may be null when Prepare failed,
    // which finalize accepts.
    sqlite3_finalize(_put);
    sqlite3_finalize(_delete);
    sqlite3_close_v2(_db);
}

// Counts up until a name is free: if 5000 is taken it tries 5001. The "-wal" name is tested too,
// because MoveLeftoverLog can leave a moved log with no database beside it.
std::string SettingsDatabase::DamagedName(const std::string& path, long long unixMs) {
    for (;; ++unixMs) {
        std::string name = path + ".damaged-" + std::to_string(unixMs);
        if (!Exists(name) && !Exists(name + "-wal")) return name;
    }
}

// Any null return leaves `values` empty, so the caller never gets settings from a store that was
// refused.
std::unique_ptr<SettingsDatabase> SettingsDatabase::Open(const std::string& path, PrefMap& values) {
    values.clear();
    const std::string where = "Stored settings at '" + path + "'";
    const std::string memoryOnly = "this run keeps its settings in memory only and saves nothing.";
    RemoveStaleDrafts(path);
    // A second round only after a damaged store was moved aside.
    for (int round = 0; round < 2; ++round) {
        if (!Exists(path)) {
            MoveLeftoverLog(path);
            std::string why;
            if (!CreateStore(path, why)) {
                Debug::LogError(where + " couldn't be created (" + why + "); " + memoryOnly);
                return nullptr;
            }
        }
        Reading r = ReadStore(path, values);
        // synchronous applies to one connection and isn't kept in the file, so it must be set
        // again on each open. The wait then drops from 2000 ms to 250 ms, because later waits
        // happen during a frame. A read-only store skips this, as it takes no commits.
        if (r.outcome.kind == ERead::Ok && !r.readOnly) {
            std::string why;
            if (Exec(r.db.get(), "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", why)) {
                sqlite3_busy_timeout(r.db.get(), COMMIT_WAIT_MS);
            } else {
                r.outcome = Failure(r.db.get());
                r.outcome.why = why;
            }
        }
        if (r.outcome.kind == ERead::Ok) {
            // release() passes the connection to the new object, so if Prepare fails its
            // destructor closes it.
            std::unique_ptr<SettingsDatabase> store(new SettingsDatabase(path, r.db.release(), r.readOnly));
            std::string why;
            if (store->Prepare(why)) return store;
            values.clear();
            Debug::LogError(where + " couldn't be opened (" + why + "); " + memoryOnly);
            return nullptr;
        }
        // The connection is closed before the file may be moved, so nothing of ours still has it
        // open under the old name.
        r.db.reset();
        values.clear();
        switch (r.outcome.kind) {
            case ERead::Locked:
                Debug::LogError(where + " are in use by another program (" + r.outcome.why + "); after waiting " +
                                std::to_string(OPEN_WAIT_MS) + " ms " + memoryOnly);
                return nullptr;
            case ERead::Damaged: {
                // A second damaged result concerns the store made or found after the move.
                // Stopping here prevents an endless chain of files moved aside.
                if (round > 0) {
                    Debug::LogError(where + " couldn't be made afresh (" + r.outcome.why + "); " + memoryOnly);
                    return nullptr;
                }
                std::string movedTo, error;
                if (!MoveAside(path, movedTo, error)) {
                    Debug::LogError(where + " couldn't be read (" + r.outcome.why + ") and couldn't be moved aside (" +
                                    error + "); " + memoryOnly);
                    return nullptr;
                }
                Debug::LogError(where + " couldn't be read (" + r.outcome.why + "); kept as '" + movedTo +
                                "', starting with empty settings.");
                continue;
            }
            default:
                Debug::LogError(where + " couldn't be opened (" + r.outcome.why + "); it is left as it is, and " +
                                memoryOnly);
                return nullptr;
        }
    }
    return nullptr;
}

// Compiles both statements once for the life of the store. OR REPLACE works on the primary key, so
// a new value also replaces the kind of the old one.
bool SettingsDatabase::Prepare(std::string& error) {
    if (sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1, &_put,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(_db, "DELETE FROM prefs WHERE key = ?1", -1, &_delete, nullptr) != SQLITE_OK) {
        error = LastError(_db);
        return false;
    }
    return true;
}

// An empty optional in `changes` means that the key is deleted. With `clearAll` the table is
// emptied before the changes are applied, so the batch's own values survive it.
bool SettingsDatabase::Commit(bool clearAll,
                              const std::map<std::string, std::optional<PrefValue>, std::less<>>& changes,
                              std::string& error) {
    if (_readOnly) {
        error = "the file can't be written";
        return false;
    }
    // Takes the write lock before touching any row, so a busy file is noticed here, after at most
    // COMMIT_WAIT_MS, with nothing to undo.
    if (!Exec(_db, "BEGIN IMMEDIATE", error)) return false;
    // The error is fetched before the rollback, which would replace it on the connection.
    auto fail = [&] {
        if (error.empty()) error = LastError(_db);
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (clearAll && !Exec(_db, "DELETE FROM prefs", error)) return fail();
    for (const auto& [key, value] : changes) {
        sqlite3_stmt* st = value ? _put : _delete;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        // Bound with its byte length, so zero bytes inside a key are kept.
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value) {
            // The variant's index is the stored kind: 2.5f is written as kind 1, and ReadAll
            // expects 0, 1 and 2 for int, float and text. Reordering the alternatives of PrefValue
            // would make existing files unreadable.
            sqlite3_bind_int(st, 2, static_cast<int>(value->index()));
            if (const int* i = std::get_if<int>(&*value)) {
                sqlite3_bind_int(st, 3, *i);
            } else if (const float* f = std::get_if<float>(&*value)) {
                sqlite3_bind_double(st, 3, static_cast<double>(*f));
            } else {
                const std::string& s = std::get<std::string>(*value);
                sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
        const int rc = sqlite3_step(st);
        // Reset even after a failure, so the statement is no longer active when COMMIT or ROLLBACK
        // runs.
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) return fail();
    }
    // A failed COMMIT can leave the transaction open; without the rollback the next BEGIN
    // IMMEDIATE would fail as nested.
    if (!Exec(_db, "COMMIT", error)) return fail();
    return true;
}

}  // namespace Engine
