#pragma once

#include <string>

namespace Engine {

// Opens the stored settings at `path` and commits them at the end of every frame, on app pause
// and before quitting. Calling it again with the same path does nothing; another path switches
// stores after committing to the old one.
void InstallStorage(const std::string& path);
// Commits and closes the store (values stay readable in memory until the engine is reset).
void ShutdownStorage();
// The per-user store: $XDG_DATA_HOME/hospital/settings.db, else ~/.local/share/hospital/settings.db.
std::string DefaultSettingsPath();

}  // namespace Engine
