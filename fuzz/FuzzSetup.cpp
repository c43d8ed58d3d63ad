/*
 * Readies the engine once per process: the libFuzzer hook runs InstallLoaders, and the inputs that
 * follow share the types and loaders it set up. The silent sink goes in first, so messages from
 * the later steps are dropped too.
 */
#include "fuzz/FuzzSetup.h"

#include "engine/assets/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace Fuzz {

void InstallLoaders() {
    Engine::Debug::SetSink([](Engine::ELogType, std::string_view) {});
    Engine::Headless::HeadlessPlatform::Install();
    Engine::Headless::HeadlessInput::Install();
    Engine::RegisterContentTypes(Engine::TypeRegistry::Instance());
    Engine::InstallContent();
    Engine::InstallAssets(HOSPITAL_ASSETS_DIR);
    Engine::InstallContent();
}

}  // namespace Fuzz

// libFuzzer calls this once before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::InstallLoaders();
    return 0;
}
