/*
 * Makes the two persistent singletons known to the type registry in one call.
 */
#include "stage/framework/FrameworkTypes.h"

#include "stage/framework/GameData.h"
#include "stage/framework/SceneController.h"

void RegisterStageFrameworkTypes(Engine::TypeRegistry& registry) {
    GameData::RegisterType(registry);
    SceneController::RegisterType(registry);
}
