#pragma once

namespace Engine {

// Lets the asset checker read every kind of file the content glue loads: skeleton data (any JSON
// file shaped as a skeleton export), pictures and their descriptions, sounds, materials, meshes,
// camera targets, and the tables at the top of the folder (clips, placeholders, fonts). Each is
// read by the game's own loader; what it logs as an error is the file's fault.
void RegisterContentChecks();

}  // namespace Engine
