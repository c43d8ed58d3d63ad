/*
 * Turns road events into lines of text as they are recorded, and sends them to standard output or
 * to the engine's log. The one registered listener does both steps, and an event without a line is
 * dropped there.
 */
#include "app/RoadLog.h"

#include <cstdio>
#include <string>

#include "app/RoadEvents.h"
#include "engine/core/Debug.h"

namespace App {

namespace {

std::string Line(const RoadEvent& e) {
    using Kind = RoadEvent::EKind;
    switch (e.kind) {
        case Kind::SceneMove:
            return "scene move: " + e.name + " (" + e.detail + ")";
        case Kind::SceneLoaded:
            return "scene loaded: " + e.name;
        case Kind::StageEntered:
            return "stage " + std::to_string(e.index) + " entered: " + e.name;
        case Kind::StepBegun:
            return "step " + std::to_string(e.index) + " begun: " + e.name;
        case Kind::PopupShown:
            return "popup shown: " + e.name + ": " + e.detail;
        case Kind::ToastShown:
            return "toast shown: " + e.name;
        // The empty string returned below tells the listener to print nothing.
        case Kind::SoundBegun:
            break;
    }
    return {};
}

}  // namespace

void InstallRoadLog(bool toTerminal) {
    InstallRoadEvents();
    // Takes the single listener's place, so a later call also changes where the lines go.
    SetRoadEventListener([toTerminal](const RoadEvent& e) {
        // Sounds are too many to read; scripts wait on them.
        const std::string line = Line(e);
        if (line.empty()) return;
        char time[32];
        // Pads the time to six characters: 3.5 becomes "  3.50 s  ".
        std::snprintf(time, sizeof time, "%6.2f s  ", e.time);
        if (!toTerminal) {
            Engine::Debug::Log(time + line);
            return;
        }
        std::printf("%s%s\n", time, line.c_str());
        // Output to a pipe is buffered in blocks; flushing shows each line as it happens.
        std::fflush(stdout);
    });
}

}  // namespace App
