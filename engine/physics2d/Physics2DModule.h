#pragma once

namespace Engine {

class TypeRegistry;

// Bodies move and report new contacts in the late phase, after the late steps. Resetting the
// engine restores the default gravity. Calling it again changes nothing.
void InstallPhysics2D();

// The collider, body and simplifier types under their short names, with their scene-file fields.
void RegisterPhysics2DTypes(TypeRegistry& registry);

}  // namespace Engine
