#pragma once

#include <functional>
#include <string>

#include "app/Options.h"

namespace App {

// How the program shows itself: the window unless told otherwise, or one picture of a frame.
struct BackendSettings {
    // Run headless-timed for --seconds, then draw that frame offscreen into this PNG.
    std::string screenshotPath;
    // A window even where no display is named in the environment (fails when none opens).
    bool forceWindow = false;
};
void AddBackendOptions(OptionParser& parser, BackendSettings& settings);

// What a run does once its backend holds the clock and the screen.
struct GameStart {
    std::function<void()> installModules;
    // False when the first scene cannot be loaded: the run ends with exit code 1. `window`: the
    // run shows a window (its terminal is not the place for the road).
    std::function<bool(bool window)> loadFirstScene;
    // Commits what must not be lost when the run ends.
    std::function<void()> shutdown;
};

// Headless when --headless is given or no display can show a window (none named in the
// environment, or SDL's video does not start); else the window. A screenshot run is always
// headless-timed and needs no display. Returns the program's exit code.
int RunGame(const CoreSettings& core, const BackendSettings& backend, const GameStart& start);

// Lets the asset checker read the play scripts (`*.input`) as --input reads them.
void AddInputScriptCheck();

}  // namespace App
