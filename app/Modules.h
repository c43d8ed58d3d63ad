#pragma once

#include "app/Options.h"

namespace App {

// Every module's component types, in one registry.
void RegisterAllTypes();
// Frame hooks and process-wide state of every engine module, for a run of the game.
void InstallModules(const CoreSettings& core, const AssetSettings& assets, const DeviceSettings& device,
                    const ServiceSettings& service);
// Commits what must not be lost when the run ends.
void ShutdownModules();

}  // namespace App
