#pragma once

// Test support: the `hospital` program run as a player's shell would start it, without any
// display, and the pixels of the pictures it draws.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/math/Color32.h"
#include "engine/platform/sdl/SdlImage.h"

namespace App::Testing {

struct ProgramRun {
    int status = -1;
    std::string out;  // standard output and error, interleaved
};

// The per-user data folder of the test's runs, in place of the player's: the log files go there.
inline std::string DataHome() {
    return (std::filesystem::temp_directory_path() / ("hospital-data-" + std::to_string(getpid()))).string();
}

// `command` with `arguments`, as a shell without a display runs it; `environment`: more
// NAME=VALUE words for the run.
inline ProgramRun RunCommand(const std::string& command, const std::string& arguments,
                             const std::string& environment = "") {
    const std::string line = "env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + DataHome() + " " + environment + " " +
                             command + " " + arguments + " 2>&1";
    ProgramRun run;
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
    run.status = pclose(pipe);
    return run;
}

// The `hospital` program.
inline ProgramRun RunProgram(const std::string& arguments, const std::string& environment = "") {
    return RunCommand(HOSPITAL_PROGRAM, arguments, environment);
}

// Drawn colours differ from the asked ones by rounding and blending only.
inline bool Near(Engine::Color32 got, Engine::Color32 want, int tolerance = 6) {
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

struct Area {
    int left, top, right, bottom;  // screen pixels, origin top left
};

// Pixels of `area` within `tolerance` of `colour` on every channel.
inline int CountNear(const Engine::SdlImage& image, const Area& area, Engine::Color32 colour, int tolerance = 24) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) count += Near(image.At(x, y), colour, tolerance);
    return count;
}

// The program run with `arguments` and asked to save its last frame to `picture`, and how many
// pixels of that frame's `area` are near `colour` (-1 with `error` when there is no picture).
struct Screenshot {
    ProgramRun run;
    int found = -1;
    std::string error;
};

inline Screenshot CountInScreenshot(const std::string& picture, const std::string& arguments, const Area& area,
                                    Engine::Color32 colour) {
    Screenshot shot;
    shot.run = RunProgram("--screenshot " + picture + " " + arguments);
    if (shot.run.status != 0) return shot;
    if (const auto image = Engine::SdlImage::LoadPng(picture, &shot.error))
        shot.found = CountNear(*image, area, colour);
    return shot;
}

}  // namespace App::Testing
