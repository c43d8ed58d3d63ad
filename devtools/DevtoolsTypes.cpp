/*
 * Registers the component types of four developer modules by passing the same registry to each in
 * turn; it keeps no state itself.
 */
#include "devtools/DevtoolsTypes.h"

#include "devtools/particle_preview/ParticlePreviewTypes.h"
#include "devtools/samples/SamplesTypes.h"
#include "devtools/scene_selector/SceneSelectorTypes.h"
#include "devtools/sheet_sync/SheetSyncTypes.h"

void RegisterDevtoolsTypes(Engine::TypeRegistry& registry) {
    RegisterSheetSyncTypes(registry);
    RegisterSceneSelectorTypes(registry);
    RegisterParticlePreviewTypes(registry);
    RegisterSamplesTypes(registry);
}
