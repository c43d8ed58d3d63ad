// Plays every play script of a folder in turn, each on a fresh device against one stand-in of the
// maker's service, and prints a table of the scripts, how each ended and the virtual time it took.
// Exits 1 when any script failed, so a build can stand on it.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/PlayRoad.h"
#include "devtools/service_standin/StandinChild.h"

namespace {

// Every run starts its device clock here and the stand-in answers with it: the same script gives
// the same road every time.
constexpr const char* ROAD_CLOCK = "1767225600000";

void Usage() {
    std::printf(
        "hospital_roads [--folder DIR] [--hospital PROGRAM] [NAME...]\n"
        "Plays the play scripts of DIR (%s unless told), or only those NAMEd, each on a fresh device\n"
        "against the service stand-in, and prints a table of script, result and virtual time.\n",
        HOSPITAL_ASSETS_DIR "/road");
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = HOSPITAL_ASSETS_DIR "/road";
    App::RoadDevice device;
    device.hospital = HOSPITAL_PROGRAM;
    device.wallClock = ROAD_CLOCK;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--folder" || arg == "--hospital") && i + 1 < argc) {
            (arg == "--folder" ? folder : device.hospital) = argv[++i];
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
    std::string error;
    std::vector<App::RoadScript> scripts = App::RoadScriptsIn(folder, error);
    if (!error.empty()) {
        std::fprintf(stderr, "hospital_roads: %s\n", error.c_str());
        return 2;
    }
    if (!only.empty()) {
        std::erase_if(scripts, [&only](const App::RoadScript& s) {
            return std::find(only.begin(), only.end(), s.name) == only.end();
        });
        if (scripts.size() != only.size()) {
            std::fprintf(stderr, "hospital_roads: not every script named is in %s\n", folder.c_str());
            return 2;
        }
    }
    if (scripts.empty()) {
        std::fprintf(stderr, "hospital_roads: no play scripts in %s\n", folder.c_str());
        return 2;
    }

    ServiceStandin::StandinChild service({"--port", "0", "--data", SERVICE_DATA_DIR, "--time", ROAD_CLOCK});
    if (!service.Started()) {
        std::fprintf(stderr, "hospital_roads: the service stand-in did not start: %s\n", service.StartOutput().c_str());
        return 2;
    }
    device.service = service.Base();

    std::error_code ec;
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path(ec) / ("hospital-roads-" + std::to_string(::getpid()));
    std::printf("%s\n", App::RoadTableHead().c_str());
    int failed = 0;
    for (const App::RoadScript& script : scripts) {
        const std::filesystem::path home = scratch / script.name;
        std::filesystem::remove_all(home, ec);
        std::filesystem::create_directories(home, ec);
        device.settings = (home / "settings.db").string();
        device.packs = (home / "packs").string();
        const App::RoadResult result = App::PlayRoad(script, device);
        if (!result.passed()) ++failed;
        std::printf("%s\n", App::RoadTableRow(script, result).c_str());
        std::fflush(stdout);
    }
    std::filesystem::remove_all(scratch, ec);
    std::printf("%zu of %zu scripts played to their end\n", scripts.size() - static_cast<size_t>(failed),
                scripts.size());
    return failed == 0 ? 0 : 1;
}
