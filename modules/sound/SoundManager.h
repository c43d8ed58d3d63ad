#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "modules/core/Singleton.h"
#include "modules/sound/ESoundType.h"
#include "modules/sound/Extension.h"
#include "modules/sound/PlayCondition.h"
#include "modules/sound/SoundSourceData.h"
#include "modules/sound/SourceData.h"
#include "modules/sound/SourceObject.h"

namespace Engine {
class AudioSource;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Sound {

// All game sound: four channels (music, narration, effect, UI) under one persistent object.
// Every playing sound is a scene object of its own below its channel's root, so sounds outlive
// scene changes until something stops them; each frame the finished ones run their end callback
// and go. Game code plays through Extension() and hands its scene's table over with
// InitSoundSourceData.
class SoundManager : public Core::PersistentSingleton<SoundManager> {
public:
    // Channel roots are renamed with this each frame: channel name, number of sounds below it.
    static constexpr const char* _SOUND_ROOT_TYPE_NAME_FORMAT =
        "===[{0}]({1})==========================================";

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    Sound::Extension* Extension() const { return _extension.Get(); }

    // Channel volumes, multiplied by the row volume when a sound starts.
    float BgmVolume() const { return _bgmVolume; }
    void SetBgmVolume(float volume) { _bgmVolume = volume; }
    float NarrationVolume() const { return _narrationVolume; }
    void SetNarrationVolume(float volume) { _narrationVolume = volume; }
    float EffectVolume() const { return _effectVolume; }
    void SetEffectVolume(float volume) { _effectVolume = volume; }
    float UIVolume() const { return _uiVolume; }
    void SetUIVolume(float volume) { _uiVolume = volume; }

    // Makes the table current and indexes it (again, so localized clips follow the bundle).
    void InitSoundSourceData(std::shared_ptr<SoundSourceData> table);
    SoundSourceData* CurrentSoundSourceData() const { return _soundSourceData.get(); }
    std::shared_ptr<SoundSource> GetSoundSourceByKey(const std::string& key) const;

    // Play the key's row on that channel, whatever the row's own channel.
    SourceData PlayBGMByKey(const std::string& key, float delay = 0, Engine::Action<> endCallback = {});
    SourceData PlayNarrationByKey(const std::string& key, float delay = 0, Engine::Action<> endCallback = {});
    SourceData PlayUIByKey(const std::string& key, float delay = 0, Engine::Action<> endCallback = {});
    // At most `allowOverlapCount` sounds of the key at once (below 0: no limit; 0 is a table error).
    SourceData PlayEffectByKey(const std::string& key, int allowOverlapCount = -1, bool loop = false, float delay = 0,
                               Engine::Action<> endCallback = {});

    // The first sound of that key below the channel's root, or none.
    SourceObject* GetBGMByKey(const std::string& key) const { return FindSound(ESoundType::Bgm, key); }
    SourceObject* GetNarrationByKey(const std::string& key) const { return FindSound(ESoundType::Narration, key); }
    SourceObject* GetEffectByKey(const std::string& key) const { return FindSound(ESoundType::Effect, key); }
    SourceObject* GetUIByKey(const std::string& key) const { return FindSound(ESoundType::UI, key); }
    // The sounds below a channel's root, in the order they were started.
    std::vector<SourceObject*> GetSounds(ESoundType channel) const;

    // Remove sounds without their end callbacks.
    void StopBgmByKey(const std::string& key) { StopByKey(ESoundType::Bgm, key); }
    void StopNarrByKey(const std::string& key) { StopByKey(ESoundType::Narration, key); }
    void StopEffectByKey(const std::string& key) { StopByKey(ESoundType::Effect, key); }
    void StopUIByKey(const std::string& key) { StopByKey(ESoundType::UI, key); }
    void StopAllBgm() { StopChannel(ESoundType::Bgm); }
    void StopAllNarr() { StopChannel(ESoundType::Narration); }
    void StopAllEffect() { StopChannel(ESoundType::Effect); }
    void StopAllUI() { StopChannel(ESoundType::UI); }
    // Every channel; repeat routines of effects keep running.
    void StopAll();

    // The mark makes later sounds of the channel start muted too.
    void MuteOnAllBgm() { SetChannelMute(ESoundType::Bgm, true); }
    void MuteOnAllNarr() { SetChannelMute(ESoundType::Narration, true); }
    void MuteOnAllEffect() { SetChannelMute(ESoundType::Effect, true); }
    void MuteOnAllUI() { SetChannelMute(ESoundType::UI, true); }
    void MuteOffAllBgm() { SetChannelMute(ESoundType::Bgm, false); }
    void MuteOffAllNarr() { SetChannelMute(ESoundType::Narration, false); }
    void MuteOffAllEffect() { SetChannelMute(ESoundType::Effect, false); }
    void MuteOffAllUI() { SetChannelMute(ESoundType::UI, false); }
    void MuteOnAll();
    void MuteOffAll();
    bool IsMuted(ESoundType channel) const { return MuteMark(channel); }

    // Only the sounds that exist now; a paused sound is kept until it is resumed and has ended.
    void PauseAllBgm() { SetChannelPaused(ESoundType::Bgm, true); }
    void PauseAllNarr() { SetChannelPaused(ESoundType::Narration, true); }
    void PauseAllEffect() { SetChannelPaused(ESoundType::Effect, true); }
    void PauseAllUI() { SetChannelPaused(ESoundType::UI, true); }
    void ResumeAllBgm() { SetChannelPaused(ESoundType::Bgm, false); }
    void ResumeAllNarr() { SetChannelPaused(ESoundType::Narration, false); }
    void ResumeAllEffect() { SetChannelPaused(ESoundType::Effect, false); }
    void ResumeAllUI() { SetChannelPaused(ESoundType::UI, false); }
    void PauseAll();
    void ResumeAll();

    // Each value given replaces that channel's volume for sounds started later.
    void SetDefaultVolume(std::optional<float> bgm = std::nullopt, std::optional<float> narr = std::nullopt,
                          std::optional<float> effect = std::nullopt, std::optional<float> ui = std::nullopt);
    // Each value given becomes the volume of every sound of that channel now (the row volume is
    // not applied); the channel volumes stay.
    void ChangeVolume(std::optional<float> bgm = std::nullopt, std::optional<float> narr = std::nullopt,
                      std::optional<float> effect = std::nullopt, std::optional<float> ui = std::nullopt);

    // While a registered condition says no, new sounds run at volume 0 (they still end and call back).
    void AddPlayCustomCondition(PlayCondition condition);
    void RemovePlayCustomCondition(const PlayCondition& condition);
    bool CanPlayCustomCondition() const;

    // How many effect sounds of the key exist (0 when none).
    int EffectOverlapCount(const std::string& key) const;

    // Authoring preview: clears the row's preview mark after 1 s.
    Engine::Routine CStopStateDelayForEditor(std::shared_ptr<SoundSource> row);

private:
    friend void RegisterSoundTypes(Engine::TypeRegistry& registry);

    SourceData PlayOnChannel(ESoundType channel, const std::string& key, int allowOverlapCount, bool loop, float delay,
                             Engine::Action<> endCallback);
    void PlayClip(Engine::AudioSource* source, Engine::AudioClip* clip, bool loop, float volume, bool mute,
                  float delay) const;
    Engine::GameObject* Root(ESoundType channel) const;
    SourceObject* FindSound(ESoundType channel, const std::string& key) const;
    void StopByKey(ESoundType channel, const std::string& key);
    void StopChannel(ESoundType channel);
    void SetChannelMute(ESoundType channel, bool mute);
    void SetChannelPaused(ESoundType channel, bool paused);
    void SetChannelVolumeNow(ESoundType channel, float volume);
    bool& MuteMark(ESoundType channel);
    bool MuteMark(ESoundType channel) const;
    float ChannelVolume(ESoundType channel) const;
    void DestroyAudioSource(SourceObject* sound);
    void RenameRoots();

    float _bgmVolume = 1;
    float _narrationVolume = 1;
    float _effectVolume = 1;
    float _uiVolume = 1;
    Engine::Ref<Sound::Extension> _extension;
    bool _onMuteBgm = false;
    bool _onMuteNarration = false;
    bool _onMuteEffect = false;
    bool _onMuteUI = false;
    std::vector<PlayCondition> _playableConditionFunc;
    Engine::Ref<Engine::GameObject> _bgmAudioRoot;
    Engine::Ref<Engine::GameObject> _narrAudioRoot;
    Engine::Ref<Engine::GameObject> _effectAudioRoot;
    Engine::Ref<Engine::GameObject> _uiAudioRoot;
    std::map<std::string, int> _effectOverlapCountDic;
    std::shared_ptr<SoundSourceData> _soundSourceData;
};

}  // namespace Tovix::Module::Sound
