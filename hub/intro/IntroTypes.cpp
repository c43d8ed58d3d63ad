/*
 * Adds two value codecs where none is found yet, then registers the two component types.
 */
#include "hub/intro/IntroTypes.h"

#include "engine/assets/ValueCodecs.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "hub/intro/HomeSound.h"
#include "hub/intro/HospitalIntro.h"
#include "modules/sound/SoundSourceData.h"

void RegisterIntroTypes(Engine::TypeRegistry& registry) {
    using Engine::ValueCodecs;
    // The lookup comes first so that a codec added by an earlier registration is not added again.
    if (!ValueCodecs::Find<std::shared_ptr<Tovix::Module::Sound::SoundSourceData>>())
        ValueCodecs::AddResource<Tovix::Module::Sound::SoundSourceData>();
    if (!ValueCodecs::Find<Engine::Ref<Engine::SkeletonAnimation>>()) ValueCodecs::AddRef<Engine::SkeletonAnimation>();
    HospitalIntro::RegisterType(registry);
    HomeSound::RegisterType(registry);
}
