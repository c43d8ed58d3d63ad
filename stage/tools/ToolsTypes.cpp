#include "stage/tools/ToolsTypes.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/ValueCodecs.h"
#include "stage/tools/EffectManager.h"

void RegisterStageToolsTypes(Engine::TypeRegistry& registry) {
    if (!Engine::ValueCodecs::Find<std::shared_ptr<Engine::Prefab>>())
        Engine::ValueCodecs::AddResource<Engine::Prefab>();
    EffectManager::RegisterType(registry);
}
