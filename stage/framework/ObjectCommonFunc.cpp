/*
 * Registers the prop base class as a behaviour with no fields.
 */
#include "stage/framework/ObjectCommonFunc.h"

#include "engine/core/TypeRegistry.h"

void ObjectCommonFunc::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<ObjectCommonFunc>("ObjectCommonFunc").Base<Engine::Behaviour>();
}
