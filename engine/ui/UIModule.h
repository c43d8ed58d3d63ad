#pragma once

namespace Engine {

class TypeRegistry;

// Hooks the UI into the frame: pointer events in the input phase (after input sampling, so the
// app calls this after InstallInput), layout and the overlay draw list in the render phase.
// Resetting the engine forgets the UI's process-wide state. Calling it again changes nothing.
void InstallUI();

// The UI component types under their short names, with their scene-file fields.
void RegisterUITypes(TypeRegistry& registry);

}  // namespace Engine
