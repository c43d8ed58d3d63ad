/*
 * Makes RectMask2D known to the type registry, with padding as its named field.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/TypeRegistry.h"

namespace Engine {

void RectMask2D::RegisterType(TypeRegistry& registry) {
    registry.Register<RectMask2D>("RectMask2D").Base<Behaviour>().Field("padding", &RectMask2D::padding);
}

}  // namespace Engine
