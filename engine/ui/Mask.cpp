/*
 * Makes Mask known to the type registry, with showMaskGraphic as a field.
 */
#include "engine/ui/Mask.h"

#include "engine/core/TypeRegistry.h"

namespace Engine {

void Mask::RegisterType(TypeRegistry& registry) {
    registry.Register<Mask>("Mask").Base<Behaviour>().Field("showMaskGraphic", &Mask::showMaskGraphic);
}

}  // namespace Engine
