/*
 * Registers the shared step holder's fields under this type's name, with BaseLifeCycle as base.
 */
#include "treatments/virus/VirusHolder.h"

#include "engine/core/TypeRegistry.h"

void VirusHolder::RegisterType(Engine::TypeRegistry& registry) {
    auto type = registry.Register<VirusHolder>("VirusHolder");
    type.Base<BaseLifeCycle>();
    RegisterFields(type);
}
