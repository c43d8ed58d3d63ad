/*
 * Enters the scene framework's component types in the registry and gives the value codecs what
 * their fields are stored as.
 */
#include "stage/framework/StageManagerTypes.h"

#include <memory>

#include "engine/assets/ValueCodecs.h"
#include "modules/sound/SoundSourceData.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/framework/ObjectCommonFunc.h"
#include "stage/framework/StageManager.h"

void RegisterStageManagerTypes(Engine::TypeRegistry& registry) {
    using Engine::ValueCodecs;
    using Tovix::Module::Sound::SoundSourceData;
    // Added only when none is found, so a repeated call, as each test's SetUp makes, keeps the
    // first.
    if (!ValueCodecs::Find<std::shared_ptr<SoundSourceData>>()) ValueCodecs::AddResource<SoundSourceData>();
    BaseLifeCycle::RegisterType(registry);
    ObjectCommonFunc::RegisterType(registry);
    StageManager::RegisterType(registry);
    ValueCodecs::AddRef<BaseLifeCycle>();
    ValueCodecs::AddRef<ObjectCommonFunc>();
}
