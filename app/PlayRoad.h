#pragma once

// One play script of assets/road/ played by the `hospital` program as a child process, and what
// the run printed: the playthrough runner's and the road tests' common ground.

#include <optional>
#include <string>
#include <vector>

namespace App {

// A play script and how the game starts for it, from its "#!" lines:
//   #! scene NAME      the scene the run starts at (none: the game's own first scene)
//   #! options ...     more of the game's options (--debug-build, ...)
//   #! seconds N       the longest the run may take, in virtual seconds (300 unless told)
struct RoadScript {
    std::string name;  // the file's name without ".input"
    std::string path;
    std::string scene;
    std::vector<std::string> options;
    double seconds = 300;
};

// False with `error` when the file cannot be read or a "#!" line is bad.
std::optional<RoadScript> ReadRoadScript(const std::string& path, std::string& error);
// Every script of the folder, by name.
std::vector<RoadScript> RoadScriptsIn(const std::string& folder, std::string& error);

// Where and how a script is played.
struct RoadDevice {
    std::string hospital;  // the program
    std::string service;   // the stand-in's address
    std::string settings;  // stored settings and language packs of the device
    std::string packs;
    std::string assets;  // empty: the program's own
    // Headless runs start the device clock here, as the stand-in's is (Unix ms).
    std::string wallClock;
    bool window = false;  // a window at real speed, for whoever watches
    // More of the game's options for every script, after the script's own (the last one given wins).
    std::vector<std::string> extra;
};

// What a run printed, read back.
struct RoadResult {
    int status = -1;
    std::string out;                  // standard output and error, interleaved
    std::vector<std::string> road;    // the road's lines, as printed ("  3.52 s  scene loaded: 3.Home")
    std::vector<std::string> scenes;  // the scenes loaded, in order
    // What a person reads of the run: the road, the run's summary and the program's complaints.
    std::vector<std::string> shown;
    double seconds = 0;   // the virtual time the run took
    bool ended = false;   // the script reached its "end"
    std::string failure;  // the program's complaint ("input script line 7: ...")
    int experience = 0;   // what the device held afterwards (HeldExperience), when asked

    bool passed() const { return status == 0 && ended; }
    // "passed", or why not.
    std::string Verdict() const;
};

RoadResult ReadRoadResult(const std::string& printed, int status);
// The program's command line for the script on the device (each word quoted for a shell).
std::string RoadCommand(const RoadScript& script, const RoadDevice& device);
RoadResult PlayRoad(const RoadScript& script, const RoadDevice& device);
// Plays it with the program's output going straight to ours (a demo); the program's exit status.
int PlayRoadAloud(const RoadScript& script, const RoadDevice& device);

// The table the runner prints: a head line, then one row a script.
std::string RoadTableHead();
std::string RoadTableRow(const RoadScript& script, const RoadResult& result);

// The experience a device holds: what the lobby counted ("allExp") and what a cure paid it that
// it has not counted yet ("resultExp").
int HeldExperience(const std::string& settings);

}  // namespace App
