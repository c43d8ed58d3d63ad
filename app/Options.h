#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace App {

// A tiny command-line parser: each module adds its own options from its own file.
class OptionParser {
public:
    // `apply` gets the value (empty for flags) and returns false with `error` set when it is bad.
    using Apply = std::function<bool(const std::string& value, std::string& error)>;

    void AddFlag(const std::string& name, const std::string& help, std::function<void()> apply);
    void AddValue(const std::string& name, const std::string& valueName, const std::string& help, Apply apply);

    // False with a message when an option is unknown, lacks its value or is refused.
    bool Parse(int argc, char** argv, std::string& error) const;
    std::string Help(const std::string& program) const;

private:
    struct Option {
        std::string name, valueName, help;
        bool takesValue;
        Apply apply;
    };
    std::vector<Option> _options;
};

// Applies a value by storing it in `target`; an empty value is refused with `whyEmpty`.
OptionParser::Apply NonEmpty(std::string& target, std::string whyEmpty);

// What the core of the program reads from the command line.
struct CoreSettings {
    bool headless = false;
    bool help = false;
    double seconds = -1;  // headless: run this much virtual time, then exit
    // A day of play: far beyond any scripted run, and well inside a count of frames.
    static constexpr double MAX_SECONDS = 86400;
    std::string scene;
    std::string inputScript;  // headless: timed pointer events to replay
    int width = 1280;
    int height = 720;
    // Headless: the device clock's reading at the start, Unix ms (below 0: the system clock's).
    int64_t wallClockMs = -1;
};

void AddCoreOptions(OptionParser& parser, CoreSettings& settings);

// Stored settings and the assets folder.
struct AssetSettings {
    std::string settingsPath;
    std::string assetsDir;
    bool checkAssets = false;
};
void AddAssetOptions(OptionParser& parser, AssetSettings& settings);

// What the device would tell the game: its language, the package and the build kind.
struct DeviceSettings {
    std::string language;  // empty: the environment's locale
    std::string package;
    bool debugBuild = false;
    std::string storePage;  // empty: the desktop plug-in's own placeholder store
};
void AddDeviceOptions(OptionParser& parser, DeviceSettings& settings);

// Where the maker's service and the connectivity probe are, and the desktop's stand-ins.
struct ServiceSettings {
    std::string service;      // empty: no service (every request fails, logged)
    std::string probe;        // empty: the service address
    std::string deviceStore;  // asset packs "installed" on this desktop
    std::string localPushLog; // local notifications the plug-in registered, one JSON a line
};
void AddServiceOptions(OptionParser& parser, ServiceSettings& settings);

// What the terminal shows of the log; the whole log goes to the per-user log file.
struct LogSettings {
    bool verbose = false;
};
void AddLogOptions(OptionParser& parser, LogSettings& settings);
// $XDG_DATA_HOME/hospital/hospital.log, else ~/.local/share/hospital/hospital.log.
std::string DefaultLogPath();

}  // namespace App
