// Plays the play scripts of a folder against one stand-in of the maker's service: every one in turn
// on a fresh device, with a table of how each ended and the virtual time it took (exit 1 when any
// failed, so a build can stand on it); a few one after the other on one device, as a player goes
// on from where the last left off, with the experience earned; or one in a window at real speed.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/PlayRoad.h"
#include "devtools/service_standin/StandinChild.h"

namespace {

namespace fs = std::filesystem;

// Every run starts its device clock here and the stand-in answers with it: the same script gives
// the same road every time.
constexpr const char* ROAD_CLOCK = "1767225600000";

// The "%s" is filled with the default folder, the same one main starts from.
void Usage() {
    std::printf(
        "hospital_roads [--folder DIR] [--hospital PROGRAM] [NAME...]\n"
        "    plays the play scripts of DIR (%s unless told), or only those NAMEd, each on a fresh\n"
        "    device against the service stand-in, and prints a table of script, result and virtual time\n"
        "hospital_roads --road NAME... [--service URL] [--settings FILE] [--device-store DIR] [-- OPTION...]\n"
        "    plays the NAMEd scripts one after the other on one device, printing each road, and then the\n"
        "    experience the device earned; OPTIONs go to the game for every script\n"
        "hospital_roads --demo NAME [--service URL]\n"
        "    plays the NAMEd script in a window at real speed, for whoever watches\n",
        HOSPITAL_ASSETS_DIR "/road");
}

// Table is the mode when no option picks one, and the only one that runs without names; Demo takes
// exactly one.
enum class EMode { Table, Road, Demo };

// Plays the scripts on one device, each starting where the one before left it.
int PlayOneDevice(const std::vector<App::RoadScript>& scripts, const App::RoadDevice& device) {
    // Taken before the first run, because a device given with --settings may already hold
    // experience: 120 before and 150 after is reported as 30 earned.
    const int before = App::HeldExperience(device.settings);
    for (const App::RoadScript& script : scripts) {
        const App::RoadResult result = App::PlayRoad(script, device);
        for (const std::string& line : result.shown) std::printf("%s\n", line.c_str());
        // A later script starts from what this one should have left on the device, so the road
        // stops at the first failure, without the line of experience earned.
        if (!result.passed()) {
            std::printf("%s: %s\n", script.name.c_str(), result.Verdict().c_str());
            return 1;
        }
    }
    std::printf("experience earned: %d\n", App::HeldExperience(device.settings) - before);
    return 0;
}

// The device is taken by value because its settings and packs are set anew for each script; the
// address, clock and extra options stay the same for all of them.
int PlayTable(const std::vector<App::RoadScript>& scripts, App::RoadDevice device, const fs::path& scratch) {
    std::error_code ec;
    std::printf("%s\n", App::RoadTableHead().c_str());
    int failed = 0;
    for (const App::RoadScript& script : scripts) {
        const fs::path home = scratch / script.name;
        // A script named twice would otherwise find the device of its first run, and not a fresh
        // one.
        fs::remove_all(home, ec);
        fs::create_directories(home, ec);
        device.settings = (home / "settings.db").string();
        device.packs = (home / "packs").string();
        App::RoadResult result = App::PlayRoad(script, device);
        // PlayRoad returns after the program has exited, so the settings are read once the run is
        // over.
        result.experience = App::HeldExperience(device.settings);
        if (!result.passed()) ++failed;
        std::printf("%s\n", App::RoadTableRow(script, result).c_str());
        // Shows each row as soon as its run ends, even when the output goes to a file or a pipe.
        std::fflush(stdout);
    }
    std::printf("%zu of %zu scripts played to their end\n", scripts.size() - static_cast<size_t>(failed),
                scripts.size());
    // A failed script gives 1; main keeps 2 for bad arguments and for a setup that did not
    // succeed.
    return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = HOSPITAL_ASSETS_DIR "/road";
    App::RoadDevice device;
    device.hospital = HOSPITAL_PROGRAM;
    EMode mode = EMode::Table;
    std::vector<std::string> only;
    // Names and options may come in any order, since --road and --demo only set the mode and the
    // names are gathered apart. If both are given, the later one counts.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool valued = arg == "--folder" || arg == "--hospital" || arg == "--service" || arg == "--settings" ||
                            arg == "--device-store";
        // An option that is last on the line, with no value behind it, falls through to the
        // "unknown option" branch.
        if (valued && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--folder") folder = value;
            if (arg == "--hospital") device.hospital = value;
            if (arg == "--service") device.service = value;
            if (arg == "--settings") device.settings = value;
            if (arg == "--device-store") device.packs = value;
        } else if (arg == "--road" || arg == "--demo") {
            mode = arg == "--road" ? EMode::Road : EMode::Demo;
        } else if (arg == "--") {
            // Everything behind "--" belongs to the game, even words that look like options of
            // this program.
            device.extra.assign(argv + i + 1, argv + argc);
            break;
        } else if (arg == "-h" || arg == "--help") {
            Usage();
            return 0;
        } else if (arg.starts_with("-")) {
            std::fprintf(stderr, "hospital_roads: unknown option \"%s\"\n", arg.c_str());
            Usage();
            return 2;
        } else {
            only.push_back(arg);
        }
    }
    if (mode != EMode::Table && only.empty()) {
        std::fprintf(stderr, "hospital_roads: %s needs a script's name\n", mode == EMode::Road ? "--road" : "--demo");
        return 2;
    }
    if (mode == EMode::Demo && only.size() != 1) {
        std::fprintf(stderr, "hospital_roads: --demo plays one script\n");
        return 2;
    }
    std::string error;
    std::vector<App::RoadScript> scripts = App::RoadScriptsIn(folder, error);
    // The whole folder is read before the names are looked up, so a bad script in it ends the run
    // even when it was not named.
    if (!error.empty()) {
        std::fprintf(stderr, "hospital_roads: %s\n", error.c_str());
        return 2;
    }
    if (!only.empty()) {
        // In the order named: a road plays them so.
        std::vector<App::RoadScript> named;
        for (const std::string& name : only) {
            const auto it = std::find_if(scripts.begin(), scripts.end(),
                                         [&name](const App::RoadScript& s) { return s.name == name; });
            if (it == scripts.end()) {
                std::fprintf(stderr, "hospital_roads: no play script \"%s\" in %s\n", name.c_str(), folder.c_str());
                return 2;
            }
            // Copied and not moved, as the same name may be given again and must be found again.
            named.push_back(*it);
        }
        scripts = std::move(named);
    }
    if (scripts.empty()) {
        std::fprintf(stderr, "hospital_roads: no play scripts in %s\n", folder.c_str());
        return 2;
    }

    std::optional<ServiceStandin::StandinChild> service;
    if (device.service.empty()) {
        service.emplace(std::vector<std::string>{"--port", "0", "--data", SERVICE_DATA_DIR, "--time", ROAD_CLOCK});
        if (!service->Started()) {
            std::fprintf(stderr, "hospital_roads: the service stand-in did not start: %s\n",
                         service->StartOutput().c_str());
            return 2;
        }
        device.service = service->Base();
        device.wallClock = ROAD_CLOCK;
    }

    std::error_code ec;
    // The process id keeps two runners at work at the same time from sharing, or removing, each
    // other's devices.
    const fs::path scratch = fs::temp_directory_path(ec) / ("hospital-roads-" + std::to_string(::getpid()));
    fs::create_directories(scratch, ec);
    // Only stores that were not given go into the scratch folder, so a device named with
    // --settings and --device-store lasts beyond this run. The table sets its own paths for each
    // script in either case.
    if (device.settings.empty()) device.settings = (scratch / "settings.db").string();
    if (device.packs.empty()) device.packs = (scratch / "packs").string();
    int status = 0;
    switch (mode) {
        case EMode::Table:
            status = PlayTable(scripts, device, scratch);
            break;
        case EMode::Road:
            status = PlayOneDevice(scripts, device);
            break;
        case EMode::Demo:
            // Must be set before the command is built: it picks --window and leaves out --seconds
            // and --wall-clock.
            device.window = true;
            status = App::PlayRoadAloud(scripts.front(), device);
            break;
    }
    // Runs after a failed script too, and an error in removing the folder does not change the exit
    // status.
    fs::remove_all(scratch, ec);
    return status;
}
