/*
 * Makes the sound module's types known to the engine by name. The value codecs and the table
 * loader take no registry and are added once per process, while the three behaviours go into
 * whichever registry is passed. The strings are the names under which fields are registered, so
 * renaming a member doesn't require changing them.
 */
#include "modules/sound/SoundTypes.h"

#include "engine/assets/ValueCodecs.h"
#include "engine/core/TypeRegistry.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"
#include "modules/sound/SoundTableFile.h"
#include "modules/sound/SourceObject.h"

namespace Tovix::Module::Sound {

void RegisterSoundTypes(Engine::TypeRegistry& registry) {
    using Engine::ValueCodecs;
    // The initialiser of a function-local static runs once, so a second call, even with another
    // registry, skips this block.
    static const bool codecs = [] {
        ValueCodecs::AddEnum<ESoundType>("ESoundType", {{"Bgm", ESoundType::Bgm},
                                                        {"Narration", ESoundType::Narration},
                                                        {"Effect", ESoundType::Effect},
                                                        {"UI", ESoundType::UI}});
        ValueCodecs::AddEnum<EAudioState>("EAudioState",
                                          {{"Playing", EAudioState::Playing}, {"Pause", EAudioState::Pause}});
        // Covers all six data members of the struct; a new member needs its own line here to be
        // part of the record.
        ValueCodecs::AddRecord<SourceData>("SourceData")
            .Field("key", &SourceData::key)
            .Field("eType", &SourceData::eType)
            .Field("eState", &SourceData::eState)
            .Field("length", &SourceData::length)
            .Field("filename", &SourceData::filename)
            .Field("delay", &SourceData::delay);
        ValueCodecs::AddResource<SoundSourceData>();
        SoundTableFile::RegisterLoader();
        return true;
    }();
    (void)codecs;

    // The volumes are registered under names that differ from their members, the mute fields under
    // the members' own names.
    registry.Register<SoundManager>("SoundManager")
        .Base<Engine::Behaviour>()
        .Field("BgmVolume", &SoundManager::_bgmVolume)
        .Field("NarrationVolume", &SoundManager::_narrationVolume)
        .Field("EffectVolume", &SoundManager::_effectVolume)
        .Field("UIVolume", &SoundManager::_uiVolume)
        .Field("_onMuteBgm", &SoundManager::_onMuteBgm)
        .Field("_onMuteNarration", &SoundManager::_onMuteNarration)
        .Field("_onMuteEffect", &SoundManager::_onMuteEffect)
        .Field("_onMuteUI", &SoundManager::_onMuteUI);
    registry.Register<Extension>("Extension").Base<Engine::Behaviour>();
    // Only the play record is registered; the end callback and the held clip are left out.
    registry.Register<SourceObject>("SourceObject")
        .Base<Engine::Behaviour>()
        .Field("sourceData", &SourceObject::sourceData);
}

}  // namespace Tovix::Module::Sound
