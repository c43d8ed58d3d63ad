#pragma once

namespace Engine {

// Puts input sampling into the frame loop's input phase, the dropping of fingers into app
// pauses and the input state into the engine's reset. Calling it again changes nothing (the
// UI's pointer events, hooked after it, stay after it).
void InstallInput();

}  // namespace Engine
