/*
 * Registers the curve list as a field, which lets the scene fill it.
 */
#include "stage/tools/CustomCurve.h"

#include "engine/core/TypeRegistry.h"

void CustomCurve::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<CustomCurve>("CustomCurve").Base<Engine::Behaviour>().Field("curves", &CustomCurve::curves);
}
