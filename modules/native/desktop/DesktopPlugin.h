#pragma once

#include <string>
#include <vector>

namespace Tovix::Module::Native::Desktop {

struct DesktopPluginSettings {
    // How long the intro video "plays" before the plug-in reports its end (real seconds).
    double introVideoSeconds = 1.0;
    // The build's version code, as the device's package manager would report it.
    int versionCode = 0;
    // Answer addBanner with "OnFailedAddBanner" instead of a banner.
    bool failBanner = false;
    // A store page as a web address; {0} is the package name. No real store by default: a
    // desktop build names its own.
    std::string storePageAddress = "https://store.example/apps/details?id={0}";
    // Where registered local notifications are appended, one JSON record a line (none: memory only).
    std::string localPushLog;
};

// The maker's plug-in as a device would run it: it takes the same calls under the same class
// names ("com.tovix.plugin.Util", "com.tovix.plugin.AdmobManager") through the engine's Android
// call layer, and answers with the same messages to "AndroidManager".
class DesktopPlugin {
public:
    static void Install(const DesktopPluginSettings& settings);
    // Every call, as "Util.moreApp(com.example)".
    static const std::vector<std::string>& calls();
    static const std::vector<std::string>& localPushes();
};

}  // namespace Tovix::Module::Native::Desktop
