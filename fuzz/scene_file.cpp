// Scene files as the scene loader reads them, prefab instances of the game's folder included.
#include "engine/assets/SceneFiles.h"
#include "fuzz/FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine::SceneFiles::CompileScene(Fuzz::Text(data, size), "Scenes/Fuzz.scene.json");
    return 0;
}
