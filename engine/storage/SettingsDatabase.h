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
// parameters. A store that cannot be read is moved aside (PATH.damaged-<unix ms>, together with
// its -wal and -shm files) and a fresh one is made in its place, so nothing saved before the
// damage is ever overwritten.
class SettingsDatabase {
public:
    static constexpr int SCHEMA_VERSION = 1;

    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // Reads every stored value into `values`. Null only when not even a fresh store could be made
    // (logged); the settings then live in memory.
    static std::unique_ptr<SettingsDatabase> Open(const std::string& path, PrefMap& values);

    // Writes one batch in one transaction: everything or nothing. On failure `error` says why.
    bool Commit(bool clearAll, const std::map<std::string, std::optional<PrefValue>, std::less<>>& changes,
                std::string& error);

    const std::string& path() const { return _path; }

    // Where a damaged store at `path` is moved: the first free PATH.damaged-<ms> from `unixMs` on.
    static std::string DamagedName(const std::string& path, long long unixMs);

private:
    SettingsDatabase(std::string path, sqlite3* db);
    bool Prepare(std::string& error);

    std::string _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _put = nullptr;
    sqlite3_stmt* _delete = nullptr;
};

}  // namespace Engine
