#pragma once

namespace Engine {

class TypeRegistry;

// Hooks the render model into the frame: particles and trails move in the late phase, after the
// late steps; the draw list is rebuilt in the render phase. Resetting the engine forgets the
// main camera and the loaded pictures. Calling it again changes nothing.
void InstallRender();

// The render component types under their short names, with their scene-file fields.
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace Engine
