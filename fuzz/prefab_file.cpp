// Prefab files as the prefab loader reads them.
#include "engine/assets/SceneFiles.h"
#include "fuzz/FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine::SceneFiles::CompilePrefab(Fuzz::Text(data, size), "Prefabs/Fuzz.prefab.json");
    return 0;
}
