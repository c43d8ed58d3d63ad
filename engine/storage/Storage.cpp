/*
 * Ties the settings store to the engine's hooks, so that frames, pausing and quitting commit it,
 * and picks its default path from the environment.
 */
#include "engine/storage/Storage.h"

#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/storage/PlayerPrefs.h"

namespace Engine {

void InstallStorage(const std::string& path) {
    // Installing again opens another store behind the same hooks.
    if (!FrameLoop::HasHook("storage"))
        FrameLoop::AddHook(EFramePhase::Commit, HookPlace::STORAGE, "storage", [] { PlayerPrefs::Commit(); });
    Application::AddPauseHook("storage", [](bool) { PlayerPrefs::Commit(); });
    Application::AddQuitHook("storage", [] { PlayerPrefs::Commit(); });
    // A reset drops what was not committed.
    RegisterReset("storage", [] { PlayerPrefs::Discard(); });
    PlayerPrefs::Open(path);
}

void ShutdownStorage() { PlayerPrefs::Close(); }

std::string DefaultSettingsPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset.
    if (xdg && *xdg) return std::string(xdg) + "/hospital/settings.db";
    const char* home = std::getenv("HOME");
    // Without HOME the path is relative to the working directory.
    return std::string(home && *home ? home : ".") + "/.local/share/hospital/settings.db";
}

}  // namespace Engine
