/*
 * Hands the registry to TestScene, which registers itself with its fields.
 */
#include "devtools/scene_selector/SceneSelectorTypes.h"

#include "devtools/scene_selector/TestScene.h"

void RegisterSceneSelectorTypes(Engine::TypeRegistry& registry) { TestScene::RegisterType(registry); }
