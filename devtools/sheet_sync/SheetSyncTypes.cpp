/*
 * Passes the registry on to the sound-sheet component, which registers itself.
 */
#include "devtools/sheet_sync/SheetSyncTypes.h"

#include "devtools/sheet_sync/GoogleSheetManager.h"

void RegisterSheetSyncTypes(Engine::TypeRegistry& registry) { GoogleSheetManager::RegisterType(registry); }
