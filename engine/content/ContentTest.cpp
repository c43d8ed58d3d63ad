/*
 * Prepares each content test: the base setup runs first, then the component types are registered,
 * then the fixture folder is installed.
 */
#include "engine/content/ContentTest.h"

#include "engine/assets/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/TypeRegistry.h"

namespace Engine::ContentTesting {

void ContentTest::SetUp() {
    Testing::EngineTest::SetUp();
    RegisterContentTypes(TypeRegistry::Instance());
    UseAssets(FIXTURE_ASSETS);
}

void ContentTest::UseAssets(const std::string& folder) {
    // The order matters: InstallContent points skeletons and fonts at the folder installed here.
    InstallAssets(folder);
    InstallContent();
}

}  // namespace Engine::ContentTesting
