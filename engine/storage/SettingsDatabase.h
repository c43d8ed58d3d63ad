#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// A stored setting: an int, a float or a text. The index of the alternative is also the kind
// number kept in the database.
using PrefValue = std::variant<int, float, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

// The SQLite file behind the stored settings. Keys and values only ever reach SQL as bound
// parameters.
// - A new store is made whole beside its place and then linked in, so a store is either absent
//   or complete; a file without the table (left by a run killed while making it) is a new store.
// - A store that another program holds or locks is waited for, at most OPEN_WAIT_MS, and never
//   moved aside: the run then keeps its settings in memory only and says so.
// - Only a store that SQLite cannot read as a database, or that fails its integrity or layout
//   check, is damaged: it is moved aside (PATH.damaged-<unix ms>, with its -wal and -shm files)
//   and a fresh one is made in its place, so nothing saved before the damage is overwritten. When
//   the move fails, the file stays as it is and the run keeps its settings in memory only.
// - A store that can be read but not written gives its values, and reports the writes it cannot
//   save (readOnly()).
class SettingsDatabase {
public:
    static constexpr int SCHEMA_VERSION = 1;
    static constexpr int OPEN_WAIT_MS = 2000;
    // A commit that meets a lock tries again at the next frame, so a frame never waits long.
    static constexpr int COMMIT_WAIT_MS = 250;

    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // Reads every stored value into `values`. Null when the settings must live in memory (each
    // reason logged once, as an error).
    static std::unique_ptr<SettingsDatabase> Open(const std::string& path, PrefMap& values);

    // Writes one batch in one transaction: everything or nothing. On failure `error` says why.
    bool Commit(bool clearAll, const std::map<std::string, std::optional<PrefValue>, std::less<>>& changes,
                std::string& error);

    const std::string& path() const { return _path; }
    // The file could be read but not written: every commit fails.
    bool readOnly() const { return _readOnly; }

    // Where a damaged store at `path` is moved: the first free PATH.damaged-<ms> from `unixMs` on.
    static std::string DamagedName(const std::string& path, long long unixMs);

private:
    SettingsDatabase(std::string path, sqlite3* db, bool readOnly);
    bool Prepare(std::string& error);

    std::string _path;
    sqlite3* _db = nullptr;
    bool _readOnly = false;
    sqlite3_stmt* _put = nullptr;
    sqlite3_stmt* _delete = nullptr;
};

}  // namespace Engine
