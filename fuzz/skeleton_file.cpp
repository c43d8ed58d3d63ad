// Skeleton data as the skeleton loader reads it.
#include "engine/skeleton/SkeletonJson.h"
#include "fuzz/FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine::SkeletonJson::ReadText(Fuzz::Text(data, size), "fuzz.json");
    return 0;
}
