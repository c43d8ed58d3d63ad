/*
 * Adds the codec for references to sprite renderers, then registers the surface type ahead of
 * Scratch and ScratchRemove in the registry the caller passes.
 */
#include "stage/scratch/ScratchTypes.h"

#include "engine/assets/ValueCodecs.h"
#include "engine/render/SpriteRenderer.h"
#include "stage/scratch/Scratch.h"
#include "stage/scratch/ScratchRemove.h"
#include "stage/scratch/ScratchSurface.h"

void RegisterStageScratchTypes(Engine::TypeRegistry& registry) {
    Engine::ValueCodecs::AddRef<Engine::SpriteRenderer>();
    ScratchSurface::RegisterType(registry);
    Scratch::RegisterType(registry);
    ScratchRemove::RegisterType(registry);
}
