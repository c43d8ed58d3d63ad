/*
 * Runs the core registration first, then adds BezierPath with Behaviour as its base and
 * controlPoints as its field.
 */
#include "engine/path/PathModule.h"

#include "engine/core/TypeRegistry.h"
#include "engine/path/BezierPath.h"

namespace Engine {

void RegisterPathTypes(TypeRegistry& registry) {
    RegisterCoreTypes(registry);
    registry.Register<BezierPath>("BezierPath").Base<Behaviour>().Field("controlPoints", &BezierPath::controlPoints);
}

}  // namespace Engine
