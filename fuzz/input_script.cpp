// Play scripts as --input reads them, and the frames they then queue.
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "fuzz/FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Engine::Headless::HeadlessInput;
    if (HeadlessInput::LoadScript(Fuzz::Text(data, size))) Engine::Headless::HeadlessPlatform::Step(2);
    HeadlessInput::Reset();
    return 0;
}
