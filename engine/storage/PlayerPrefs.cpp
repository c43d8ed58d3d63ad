/*
 * Serves settings from a map in memory and, while a database is open, records each change beside
 * it. Commit hands the recorded batch to the database and forgets it on success. Opening another
 * path first closes the current database, which commits what is pending.
 */
#include "engine/storage/PlayerPrefs.h"

#include <map>
#include <memory>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/storage/SettingsDatabase.h"

namespace Engine {

namespace {

struct PrefsState {
    PrefMap values;
    // What changed since the last commit; nullopt is a deletion. A DeleteAll clears this and
    // sets `clearAll`, so the batch replays the frame's writes in effect.
    std::map<std::string, std::optional<PrefValue>, std::less<>> changes;
    bool clearAll = false;
    bool failing = false;  // the last commit failed and was logged
    std::unique_ptr<SettingsDatabase> db;
};

PrefsState& S() {
    static PrefsState s;
    return s;
}

// The stored type must match exactly: a key written with SetInt reads as the fallback through
// GetFloat, with no conversion.
template <class T>
T Get(const std::string& key, const T& fallback) {
    auto& v = S().values;
    auto it = v.find(key);
    if (it == v.end()) return fallback;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : fallback;
}

void Put(const std::string& key, PrefValue value) {
    auto& s = S();
    s.values.insert_or_assign(key, value);
    // One entry per key, so setting 1 and then 2 in a frame commits only the 2. Without a database
    // nothing is recorded.
    if (s.db) s.changes.insert_or_assign(key, std::move(value));
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Get<int>(key, defaultValue); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Get<float>(key, defaultValue); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(key, defaultValue);
}

void PlayerPrefs::SetInt(const std::string& key, int value) { Put(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Put(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Put(key, value); }

bool PlayerPrefs::HasKey(const std::string& key) { return S().values.count(key) > 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
    auto& s = S();
    s.values.erase(key);
    if (s.db) s.changes.insert_or_assign(key, std::nullopt);
}

void PlayerPrefs::DeleteAll() {
    auto& s = S();
    s.values.clear();
    s.changes.clear();
    // Earlier changes are moot once everything goes. Setting a, deleting all and then setting b
    // leaves this flag and b alone in the batch.
    s.clearAll = s.db != nullptr;
}

void PlayerPrefs::Save() { Commit(); }

void PlayerPrefs::Open(const std::string& path) {
    auto& s = S();
    // Reopening the same path keeps the values and the pending batch as they are.
    if (s.db && s.db->path() == path) return;
    Close();
    s.db = SettingsDatabase::Open(path, s.values);
    s.changes.clear();
    s.clearAll = false;
    s.failing = false;
}

void PlayerPrefs::Close() {
    auto& s = S();
    // Must run before the database is released, since Commit returns at once without one.
    Commit();
    s.db.reset();
    s.changes.clear();
    s.clearAll = false;
}

void PlayerPrefs::Commit() {
    auto& s = S();
    // A DeleteAll on its own leaves no changes, so the flag has to be checked as well.
    if (!s.db || (s.changes.empty() && !s.clearAll)) return;
    if (s.db->readOnly()) {
        // Nothing will change that within the run: said once, and the values stay in memory.
        if (!s.failing)
            Debug::LogError("Stored settings at '" + s.db->path() +
                            "' can't be written (the file or its folder is read-only); this run's changes are kept "
                            "in memory only.");
        s.failing = true;
        // Dropping the batch keeps later frames from trying again.
        s.changes.clear();
        s.clearAll = false;
        return;
    }
    std::string error;
    if (!s.db->Commit(s.clearAll, s.changes, error)) {
        if (!s.failing) {
            Debug::LogError("Stored settings couldn't be saved to '" + s.db->path() + "' (" + error +
                            "); trying again next frame.");
        }
        s.failing = true;
        // The batch stays, so the next commit sends it together with any newer writes; the flag
        // limits the error to one message per run of failures.
        return;
    }
    if (s.failing) Debug::Log("Stored settings saved to '" + s.db->path() + "' again.");
    s.failing = false;
    s.changes.clear();
    s.clearAll = false;
}

// Unlike Close, this commits nothing and also empties the values held in memory.
void PlayerPrefs::Discard() {
    auto& s = S();
    s.db.reset();
    s.values.clear();
    s.changes.clear();
    s.clearAll = false;
    s.failing = false;
}

bool PlayerPrefs::hasPendingWrites() { return !S().changes.empty() || S().clearAll; }

std::string PlayerPrefs::path() { return S().db ? S().db->path() : std::string(); }

}  // namespace Engine
