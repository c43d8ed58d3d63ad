#pragma once

#include <string>

namespace Engine {

// Stored settings: typed values by key (any UTF-8 text). Every write is seen by reads at once;
// the writes of one frame are committed together, in one transaction, at the end of that frame,
// and at once on Save, on app pause and before quitting. Without an installed store
// (InstallStorage) the values live in memory only.
class PlayerPrefs {
public:
    // A key that is absent or holds another kind of value reads as the default.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Commits now instead of at the end of the frame.
    static void Save();

    // Engine side.
    // Reads the store at `path` (moving a damaged one aside); uncommitted writes go to the old one.
    static void Open(const std::string& path);
    // Commits and closes; the values stay readable in memory.
    static void Close();
    // Commits what this frame wrote; a failed commit keeps the writes for the next try.
    static void Commit();
    // Forgets everything not yet committed and closes, as a crash would (engine reset).
    static void Discard();
    static bool hasPendingWrites();
    // The open store's path, empty when none is open.
    static std::string path();
};

}  // namespace Engine
