#include "engine/storage/SettingsDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Debug.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

// A lock held by someone else may be brief (a backup tool reading the file); wait this long
// before calling the store unreadable.
constexpr int BUSY_TIMEOUT_MS = 250;

constexpr const char* CREATE_SCHEMA =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
    "PRAGMA user_version = 1;";

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

std::string LastError(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

long long NowUnixMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Checks the layout and reads every row; a non-empty result names what is wrong.
std::string ReadAll(sqlite3* db, PrefMap& values) {
    std::string error;
    if (!Exec(db, "BEGIN", error)) return error;
    struct Rollback {
        sqlite3* db;
        ~Rollback() { sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr); }
    } rollback{db};

    sqlite3_stmt* st = nullptr;
    auto finalize = [&st] {
        sqlite3_finalize(st);
        st = nullptr;
    };

    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return LastError(db);
    int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) {
        std::string why = LastError(db);
        finalize();
        return why;
    }
    std::string check = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    finalize();
    if (check != "ok") return "integrity check: " + check;

    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &st, nullptr) !=
        SQLITE_OK)
        return LastError(db);
    std::vector<std::string> columns;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    finalize();
    if (rc != SQLITE_DONE) return LastError(db);
    if (columns.empty()) return "no table 'prefs'";
    if (columns != std::vector<std::string>{"key", "kind", "value"}) return "table 'prefs' has other columns";

    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) != SQLITE_OK) return LastError(db);
    const int version = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    finalize();
    if (version != SettingsDatabase::SCHEMA_VERSION) return "schema version " + std::to_string(version);

    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &st, nullptr) != SQLITE_OK)
        return LastError(db);
    PrefMap read;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT) {
            finalize();
            return "a key that is not text";
        }
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        const int kind = sqlite3_column_int(st, 1);
        const int type = sqlite3_column_type(st, 2);
        PrefValue value;
        if (kind == 0 && type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(st, 2);
            if (v < INT_MIN || v > INT_MAX) {
                finalize();
                return "an int out of range under '" + key + "'";
            }
            value = static_cast<int>(v);
        } else if (kind == 1 && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            value = static_cast<float>(sqlite3_column_double(st, 2));
        } else if (kind == 2 && type == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            value = std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, 2)));
        } else {
            finalize();
            return "a value of unknown kind under '" + key + "'";
        }
        read.insert_or_assign(std::move(key), std::move(value));
    }
    finalize();
    if (rc != SQLITE_DONE) return LastError(db);
    values = std::move(read);
    return {};
}

// Moves the store and its companion files aside, never over an existing file.
std::string MoveAside(const std::string& path) {
    const std::string target = SettingsDatabase::DamagedName(path, NowUnixMs());
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string from = path + suffix;
        if (!Exists(from)) continue;
        std::error_code ec;
        fs::rename(from, target + suffix, ec);
        if (ec) Debug::LogError("Couldn't move '" + from + "' aside: " + ec.message());
    }
    return target;
}

}  // namespace

SettingsDatabase::SettingsDatabase(std::string path, sqlite3* db) : _path(std::move(path)), _db(db) {}

SettingsDatabase::~SettingsDatabase() {
    sqlite3_finalize(_put);
    sqlite3_finalize(_delete);
    sqlite3_close_v2(_db);
}

std::string SettingsDatabase::DamagedName(const std::string& path, long long unixMs) {
    for (;; ++unixMs) {
        std::string name = path + ".damaged-" + std::to_string(unixMs);
        if (!Exists(name) && !Exists(name + "-wal")) return name;
    }
}

std::unique_ptr<SettingsDatabase> SettingsDatabase::Open(const std::string& path, PrefMap& values) {
    values.clear();
    std::string why;
    if (Exists(path)) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            why = LastError(db);
        } else {
            sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
            why = ReadAll(db, values);
            // Only a store that read back whole is switched to WAL: nothing is written to a
            // damaged file before it is moved aside.
            if (why.empty() && Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", why)) {
                std::unique_ptr<SettingsDatabase> store(new SettingsDatabase(path, db));
                if (store->Prepare(why)) return store;
                store.reset();
                db = nullptr;
            }
        }
        sqlite3_close_v2(db);
        values.clear();
        const std::string moved = MoveAside(path);
        Debug::LogError("Stored settings at '" + path + "' couldn't be read (" + why + "); kept as '" + moved +
                        "', starting with empty settings.");
    } else if (Exists(path + "-wal") || Exists(path + "-shm")) {
        // A log without its database would be replayed into the new one.
        MoveAside(path);
    }

    std::error_code ec;
    const fs::path dir = fs::path(path).parent_path();
    if (!dir.empty()) fs::create_directories(dir, ec);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
        if (Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", why) && Exec(db, "BEGIN", why)) {
            if (Exec(db, CREATE_SCHEMA, why) && Exec(db, "COMMIT", why)) {
                std::unique_ptr<SettingsDatabase> store(new SettingsDatabase(path, db));
                if (store->Prepare(why)) return store;
                Debug::LogError("Stored settings at '" + path + "' couldn't be created (" + why +
                                "); settings are kept in memory only.");
                return nullptr;
            }
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    if (why.empty()) why = LastError(db);
    sqlite3_close_v2(db);
    Debug::LogError("Stored settings at '" + path + "' couldn't be created (" + why +
                    "); settings are kept in memory only.");
    return nullptr;
}

bool SettingsDatabase::Prepare(std::string& error) {
    if (sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1, &_put,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(_db, "DELETE FROM prefs WHERE key = ?1", -1, &_delete, nullptr) != SQLITE_OK) {
        error = LastError(_db);
        return false;
    }
    return true;
}

bool SettingsDatabase::Commit(bool clearAll,
                              const std::map<std::string, std::optional<PrefValue>, std::less<>>& changes,
                              std::string& error) {
    if (!Exec(_db, "BEGIN IMMEDIATE", error)) return false;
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
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value) {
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
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) return fail();
    }
    if (!Exec(_db, "COMMIT", error)) return fail();
    return true;
}

}  // namespace Engine
