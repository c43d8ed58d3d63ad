/*
 * Binds the command-line flags of the spreadsheet command to one settings struct and runs that
 * command as the program's whole job. The category callbacks keep a reference to the struct, so it
 * has to outlive the parsing. A run checks the filled settings first, then installs the headless
 * platform and the modules, hands over to the command and shuts the modules down again.
 */
#include "app/SoundSheetOptions.h"

#include <cstdio>

#include "app/Modules.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace App {

void AddSoundSheetOptions(OptionParser& parser, SoundSheetSettings& s) {
    parser.AddValue("--sound-sheet", "ACTION",
                    "download a spreadsheet tab into a sound table, or upload one (download, upload)",
                    NonEmpty(s.action, "expected download or upload"));
    parser.AddValue("--sheet-tab", "TAB", "the spreadsheet tab of --sound-sheet", NonEmpty(s.tab, "expected a tab"));
    parser.AddValue("--table", "PATH", "the sound-table file of --sound-sheet (*.sound.json)",
                    NonEmpty(s.tablePath, "expected a path"));
    parser.AddValue("--sheet", "URL", "the spreadsheet's sharing address", NonEmpty(s.sheetUrl, "expected an address"));
    parser.AddValue("--sheet-script", "URL", "the spreadsheet's web script (e.g. the stand-in's .../exec)",
                    NonEmpty(s.scriptUrl, "expected an address"));
    // The two categories store whatever text they are given, an empty one included, and accept it
    // by returning true.
    parser.AddValue("--sheet-category1", "TEXT", "only the rows of this first category",
                    [&s](const std::string& v, std::string&) {
                        s.category1 = v;
                        return true;
                    });
    parser.AddValue("--sheet-category2", "TEXT", "only the rows of this second category",
                    [&s](const std::string& v, std::string&) {
                        s.category2 = v;
                        return true;
                    });
}

int RunSoundSheet(const CoreSettings& core, const AssetSettings& assets, const DeviceSettings& device,
                  const ServiceSettings& service, const SoundSheetSettings& sheet) {
    // Checked before anything is installed, so a bad setting can return 2 with nothing to shut
    // down.
    if (const std::string wrong = CheckSoundSheetSettings(sheet); !wrong.empty()) {
        std::fprintf(stderr, "hospital: %s\n", wrong.c_str());
        return 2;
    }
    Engine::Headless::HeadlessPlatform::Install(core.width, core.height);
    InstallModules(core, assets, device, service);
    // The code is kept in a local so that the modules are shut down whether the command succeeded
    // or failed.
    const int code = RunSoundSheetCommand(sheet, stdout);
    ShutdownModules();
    return code;
}

}  // namespace App
