#pragma once

#include "app/Options.h"
#include "devtools/sheet_sync/SoundSheetCommand.h"

namespace App {

// `--sound-sheet download|upload` and the settings it takes.
void AddSoundSheetOptions(OptionParser& parser, SoundSheetSettings& settings);
// The command on the headless engine with every module installed; the program's exit code.
int RunSoundSheet(const CoreSettings& core, const AssetSettings& assets, const DeviceSettings& device,
                  const ServiceSettings& service, const SoundSheetSettings& sheet);

}  // namespace App
