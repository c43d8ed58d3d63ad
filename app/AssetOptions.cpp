/*
 * Registers the options for the settings database, the assets folder and the asset check. The
 * flag's handler keeps a reference to `s`, so the settings must live until parsing is done.
 */
#include "app/Options.h"

namespace App {

void AddAssetOptions(OptionParser& parser, AssetSettings& s) {
    parser.AddValue("--settings", "PATH", "stored-settings database (default: the per-user store)",
                    NonEmpty(s.settingsPath, "expected a file path"));
    parser.AddValue("--assets", "DIR", "the assets folder (default: the one next to the sources)",
                    NonEmpty(s.assetsDir, "expected a folder"));
    parser.AddFlag("--check-assets",
                   "check every file of the assets folder the game reads, print each fault, exit 1 on any",
                   [&s] { s.checkAssets = true; });
}

}  // namespace App
