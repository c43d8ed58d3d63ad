#include "app/Options.h"

namespace App {

void AddAssetOptions(OptionParser& parser, AssetSettings& s) {
    parser.AddValue("--settings", "PATH", "stored-settings database (default: the per-user store)",
                    [&s](const std::string& v, std::string& error) {
                        if (v.empty()) {
                            error = "expected a file path";
                            return false;
                        }
                        s.settingsPath = v;
                        return true;
                    });
    parser.AddValue("--assets", "DIR", "the assets folder (default: the one next to the sources)",
                    [&s](const std::string& v, std::string& error) {
                        if (v.empty()) {
                            error = "expected a folder";
                            return false;
                        }
                        s.assetsDir = v;
                        return true;
                    });
    parser.AddFlag("--check-assets", "check every scene and prefab file, print each fault, exit 1 on any",
                   [&s] { s.checkAssets = true; });
}

}  // namespace App
