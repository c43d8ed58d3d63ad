/*
 * Turns requests by key into audio objects below one root per channel, and removes them when they
 * end or are stopped. A play looks up the row, picks a clip, creates a child with an AudioSource
 * and a SourceObject, and schedules it on the audio clock. The children of a root are the list of
 * that channel's sounds; searching, stopping, muting and pausing all walk them. Effects are also
 * counted per key, and that count stays right only if sounds are removed through
 * DestroyAudioSource. Awake must have built the roots and a table must be set before anything can
 * play.
 */
#include "modules/sound/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "modules/sound/Util.h"

namespace Tovix::Module::Sound {

using Engine::AudioSource;
using Engine::Debug;
using Engine::GameObject;

void SoundManager::Awake() {
    PersistentSingleton::Awake();
    if (IsDestroyed()) return;  // a second manager removed itself

    // The extension is created here and handed its manager directly, so it does not have to search
    // for one.
    GameObject* extension = GameObject::Create("Extension", transform());
    _extension = extension->AddComponent<Sound::Extension>();
    _extension->_soundManager = this;

    for (ESoundType channel : SOUND_TYPES) {
        GameObject* root =
            GameObject::Create(Engine::Format(_SOUND_ROOT_TYPE_NAME_FORMAT, ToString(channel), 0), transform());
        switch (channel) {
            case ESoundType::Bgm:
                _bgmAudioRoot = root;
                break;
            case ESoundType::Narration:
                _narrAudioRoot = root;
                break;
            case ESoundType::Effect:
                _effectAudioRoot = root;
                break;
            case ESoundType::UI:
                _uiAudioRoot = root;
                break;
        }
    }
}

void SoundManager::OnDestroy() { PersistentSingleton::OnDestroy(); }

// Finds sounds that have ended, runs their callbacks and removes them. Ends are noticed by
// polling, so a callback runs in the first update after the clip is over. Looping sources are
// passed over and last until somebody stops them.
void SoundManager::Update() {
    RenameRoots();

    // A snapshot: end callbacks may start sounds (first looked at next frame) or stop others.
    std::vector<Engine::Ref<AudioSource>> sources;
    for (AudioSource* source : gameObject()->GetComponentsInChildren<AudioSource>()) sources.emplace_back(source);

    for (const Engine::Ref<AudioSource>& ref : sources) {
        // A callback run earlier in this loop may have destroyed this source; the reference then
        // gives null, where a plain pointer would dangle.
        AudioSource* source = ref.Get();
        if (!source) continue;
        SourceObject* sound = source->GetComponent<SourceObject>();
        if (source->isPlaying() || source->loop()) continue;
        // A paused source doesn't count as playing, so without this check pausing would look like
        // an end and delete the sound.
        if (sound && sound->sourceData.eState == EAudioState::Pause) continue;
        if (sound) {
            // The callback is moved out before it runs. It can't run a second time, and it stays
            // alive even if it stops the sound it came from.
            const Engine::Action<> callback = std::move(sound->OnEndCallback);
            sound->OnEndCallback = {};
            callback.Invoke();
        }
        // The callback may have stopped this very sound; it must not be counted out twice.
        if (!ref) continue;
        if (sound) {
            DestroyAudioSource(sound);
        } else {
            // A source without a SourceObject has no key and was never counted, so there is no
            // count to lower.
            Engine::Destroy(source->gameObject());
        }
    }
}

// Replaces the table for later lookups; sounds already created keep their own clip and run on. A
// null table is accepted and makes each lookup fail.
void SoundManager::InitSoundSourceData(std::shared_ptr<SoundSourceData> table) {
    _soundSourceData = std::move(table);
    if (_soundSourceData) _soundSourceData->Init();
}

std::shared_ptr<SoundSource> SoundManager::GetSoundSourceByKey(const std::string& key) const {
    return _soundSourceData ? _soundSourceData->GetSoundSourceByKey(key) : nullptr;
}

// Adds a looping sound and leaves other music alone; replacing it is up to the caller. The -1 is a
// filler here, as the overlap count is looked at for effects only.
SourceData SoundManager::PlayBGMByKey(const std::string& key, float delay, Engine::Action<> endCallback) {
    return PlayOnChannel(ESoundType::Bgm, key, -1, true, delay, std::move(endCallback));
}

SourceData SoundManager::PlayNarrationByKey(const std::string& key, float delay, Engine::Action<> endCallback) {
    return PlayOnChannel(ESoundType::Narration, key, -1, false, delay, std::move(endCallback));
}

SourceData SoundManager::PlayUIByKey(const std::string& key, float delay, Engine::Action<> endCallback) {
    return PlayOnChannel(ESoundType::UI, key, -1, false, delay, std::move(endCallback));
}

SourceData SoundManager::PlayEffectByKey(const std::string& key, int allowOverlapCount, bool loop, float delay,
                                         Engine::Action<> endCallback) {
    return PlayOnChannel(ESoundType::Effect, key, allowOverlapCount, loop, delay, std::move(endCallback));
}

// The common path of the four channels. The checks that can refuse a play come before the object
// is created and counted, so a refusal returns the empty record with nothing to undo.
SourceData SoundManager::PlayOnChannel(ESoundType channel, const std::string& key, int allowOverlapCount, bool loop,
                                       float delay, Engine::Action<> endCallback) {
    if (!_soundSourceData) {
        Debug::LogError("_soundSourceDatas is null. 먼저 InitSoundSourceData를 호출하세요.");
        return SourceData::Empty();
    }
    const std::shared_ptr<SoundSource> row = Util::GetSoundSourceNull(_soundSourceData.get(), key);
    if (!row) {
        Debug::LogError("SoundSource is null. 사운드를 찾을 수 없습니다. : " + key);
        Debug::Log("길이가 0인 SourceData를 반환합니다.");
        return SourceData::Empty();
    }
    if (!row->HasClip()) return SourceData::Empty();
    const std::shared_ptr<Engine::AudioClip> clip = Util::SelectRandom(row->clips);
    if (!clip) return SourceData::Empty();

    if (channel == ESoundType::Effect) {
        if (allowOverlapCount == 0) {
            Debug::LogError(Engine::Format("allowOverlapPlay : Please enter a value other than zero : {0}", 0));
            return SourceData::Empty();
        }
        // Asks whether there is room before adding: with a limit of 2 and two sounds of the key
        // present, 2 >= 2 refuses the third. A negative limit skips the check.
        if (allowOverlapCount > 0 && EffectOverlapCount(key) >= allowOverlapCount) return SourceData::Empty();
    }

    GameObject* root = Root(channel);
    if (!root) return SourceData::Empty();
    // Taken before the child is added, so the first sound on a channel is number 0. Numbers can
    // repeat once earlier sounds have gone; they are for reading and not for lookup.
    const int count = root->transform()->childCount();
    GameObject* go =
        GameObject::Create(Engine::Format("[{0}] {1} : {2}", ToUpperName(channel), count, key), root->transform());
    AudioSource* source = go->AddComponent<AudioSource>();
    // The source must stay silent until PlayClip has set it up and scheduled it.
    source->playOnAwake = false;
    SourceObject* sound = go->AddComponent<SourceObject>();

    SourceData& data = sound->sourceData;
    data.key = key;
    data.eType = channel;
    data.eState = EAudioState::Playing;
    data.length = clip->length();
    data.filename = channel == ESoundType::UI ? std::string() : clip->name();
    // Only the record leaves out the delay of music; PlayClip below still gets the real one.
    data.delay = channel == ESoundType::Bgm ? 0.0f : delay;
    sound->OnEndCallback = std::move(endCallback);
    // The source is given a plain pointer to the clip, so the sound keeps the shared one beside
    // it.
    sound->clip = clip;

    // Paired with the count-down in DestroyAudioSource. It comes after the last early return, so a
    // refused play never takes up room.
    if (channel == ESoundType::Effect) ++_effectOverlapCountDic[key];

    const bool repeats = channel == ESoundType::Bgm || (channel == ESoundType::Effect && loop);
    PlayClip(source, clip.get(), repeats, ChannelVolume(channel) * row->volume, MuteMark(channel), delay);
    // Returned by value, so the caller's record does not follow later changes such as a pause.
    return data;
}

void SoundManager::PlayClip(AudioSource* source, Engine::AudioClip* clip, bool loop, float volume, bool mute,
                            float delay) const {
    source->SetClip(clip);
    source->SetLoop(loop);
    source->SetVolume(volume);
    source->SetMute(mute);
    // When a condition says no, the sound still runs, at volume 0, so its length and its end
    // callback work as usual. This has to follow the normal volume, which it overrides. Conditions
    // are asked once per start, so a later change does not touch this sound.
    if (!CanPlayCustomCondition()) {
        Debug::Log("SoundManager => 사운드 출력조건이 맞지 않아 사운드가 출력되지 않습니다.");
        source->SetVolume(0);
    }
    // A negative delay counts as none. With the audio clock at 10.0 s, a delay of 0.25 starts at
    // 10.25 s and a delay of -1 starts at 10.0 s.
    source->PlayScheduled(Engine::AudioSettings::dspTime() + std::max(0.0, static_cast<double>(delay)));
}

// Returns a list of its own, so callers can destroy sounds while they walk it. Children without a
// SourceObject are left out, and a missing root gives an empty list.
std::vector<SourceObject*> SoundManager::GetSounds(ESoundType channel) const {
    std::vector<SourceObject*> sounds;
    GameObject* root = Root(channel);
    if (!root) return sounds;
    for (Engine::Transform* child : root->transform()->children())
        if (auto* sound = child->gameObject()->GetComponent<SourceObject>()) sounds.push_back(sound);
    return sounds;
}

SourceObject* SoundManager::FindSound(ESoundType channel, const std::string& key) const {
    for (SourceObject* sound : GetSounds(channel))
        if (sound->sourceData.key == key) return sound;
    return nullptr;
}

// Removes each sound of the key on this channel, whatever its state. The end callbacks are
// dropped, since they are run from Update alone.
void SoundManager::StopByKey(ESoundType channel, const std::string& key) {
    for (SourceObject* sound : GetSounds(channel))
        if (sound->sourceData.key == key) DestroyAudioSource(sound);
}

void SoundManager::StopChannel(ESoundType channel) {
    for (SourceObject* sound : GetSounds(channel)) DestroyAudioSource(sound);
}

void SoundManager::StopAll() {
    for (ESoundType channel : SOUND_TYPES) StopChannel(channel);
}

void SoundManager::MuteOnAll() {
    for (ESoundType channel : SOUND_TYPES) SetChannelMute(channel, true);
}

void SoundManager::MuteOffAll() {
    for (ESoundType channel : SOUND_TYPES) SetChannelMute(channel, false);
}

void SoundManager::PauseAll() {
    for (ESoundType channel : SOUND_TYPES) SetChannelPaused(channel, true);
}

void SoundManager::ResumeAll() {
    for (ESoundType channel : SOUND_TYPES) SetChannelPaused(channel, false);
}

void SoundManager::SetChannelMute(ESoundType channel, bool mute) {
    // Remembered as well as applied, because a sound started later takes its mute from this mark.
    MuteMark(channel) = mute;
    for (SourceObject* sound : GetSounds(channel))
        if (auto* source = sound->GetComponent<AudioSource>()) source->SetMute(mute);
}

void SoundManager::SetChannelPaused(ESoundType channel, bool paused) {
    for (SourceObject* sound : GetSounds(channel)) {
        // The state must change along with the source: Update reads it to tell a paused sound from
        // one that has ended. Sounds started after a pause are not held back by it.
        sound->sourceData.eState = paused ? EAudioState::Pause : EAudioState::Playing;
        if (auto* source = sound->GetComponent<AudioSource>()) {
            if (paused) {
                source->Pause();
            } else {
                source->UnPause();
            }
        }
    }
}

// Sets what later sounds start with and leaves the running ones as they are. An absent value keeps
// that channel's old volume.
void SoundManager::SetDefaultVolume(std::optional<float> bgm, std::optional<float> narr, std::optional<float> effect,
                                    std::optional<float> ui) {
    if (bgm) _bgmVolume = *bgm;
    if (narr) _narrationVolume = *narr;
    if (effect) _effectVolume = *effect;
    if (ui) _uiVolume = *ui;
}

// The counterpart of SetDefaultVolume: changes the sounds that exist now and leaves the stored
// channel volumes alone, so the next sound starts with the old one.
void SoundManager::ChangeVolume(std::optional<float> bgm, std::optional<float> narr, std::optional<float> effect,
                                std::optional<float> ui) {
    if (bgm) SetChannelVolumeNow(ESoundType::Bgm, *bgm);
    if (narr) SetChannelVolumeNow(ESoundType::Narration, *narr);
    if (effect) SetChannelVolumeNow(ESoundType::Effect, *effect);
    if (ui) SetChannelVolumeNow(ESoundType::UI, *ui);
}

void SoundManager::SetChannelVolumeNow(ESoundType channel, float volume) {
    for (SourceObject* sound : GetSounds(channel))
        if (auto* source = sound->GetComponent<AudioSource>()) source->SetVolume(volume);
}

void SoundManager::AddPlayCustomCondition(PlayCondition condition) {
    _playableConditionFunc.push_back(std::move(condition));
}

void SoundManager::RemovePlayCustomCondition(const PlayCondition& condition) {
    // Like taking a handler off a multicast list: the latest registration of it goes.
    for (auto it = _playableConditionFunc.rbegin(); it != _playableConditionFunc.rend(); ++it) {
        if (*it == condition) {
            // A reverse iterator's base lies one element further on, so it is advanced first to
            // hit the element just compared. From A, B, A, removing A leaves A, B. The erase
            // invalidates the iterators, hence the return at once.
            _playableConditionFunc.erase(std::next(it).base());
            return;
        }
    }
}

bool SoundManager::CanPlayCustomCondition() const {
    // A condition whose owner is gone asks nothing any more.
    const std::vector<PlayCondition> conditions = _playableConditionFunc;
    for (const PlayCondition& condition : conditions)
        if (condition.IsLive() && !condition.Invoke()) return false;
    return true;
}

int SoundManager::EffectOverlapCount(const std::string& key) const {
    auto it = _effectOverlapCountDic.find(key);
    return it == _effectOverlapCountDic.end() ? 0 : it->second;
}

// The row is passed by value so that the coroutine holds its own share of it across the wait; a
// reference could outlive the caller's pointer.
Engine::Routine SoundManager::CStopStateDelayForEditor(std::shared_ptr<SoundSource> row) {
    co_await Engine::WaitForSeconds(1);
    if (row) row->playing = false;
}

// Null before Awake has built the roots or after a root was destroyed; callers have to check.
GameObject* SoundManager::Root(ESoundType channel) const {
    switch (channel) {
        case ESoundType::Bgm:
            return _bgmAudioRoot.Get();
        case ESoundType::Narration:
            return _narrAudioRoot.Get();
        case ESoundType::Effect:
            return _effectAudioRoot.Get();
        case ESoundType::UI:
            return _uiAudioRoot.Get();
    }
    return nullptr;
}

// Returns a reference so that SetChannelMute can write through it. UI leaves the switch and uses
// the final return, which also covers a value outside the enum.
bool& SoundManager::MuteMark(ESoundType channel) {
    switch (channel) {
        case ESoundType::Bgm:
            return _onMuteBgm;
        case ESoundType::Narration:
            return _onMuteNarration;
        case ESoundType::Effect:
            return _onMuteEffect;
        case ESoundType::UI:
            break;
    }
    return _onMuteUI;
}

// Reuses the switch above. The cast is harmless because the mark is only read and comes back as a
// copy.
bool SoundManager::MuteMark(ESoundType channel) const { return const_cast<SoundManager*>(this)->MuteMark(channel); }

float SoundManager::ChannelVolume(ESoundType channel) const {
    switch (channel) {
        case ESoundType::Bgm:
            return _bgmVolume;
        case ESoundType::Narration:
            return _narrationVolume;
        case ESoundType::Effect:
            return _effectVolume;
        case ESoundType::UI:
            break;
    }
    return _uiVolume;
}

// The way out for a sound, whether it ended or was stopped. The check at the top keeps one sound
// from being counted out twice, which would let the key exceed its limit.
void SoundManager::DestroyAudioSource(SourceObject* sound) {
    if (!sound || sound->IsDestroyed()) return;
    if (sound->sourceData.eType == ESoundType::Effect) {
        auto it = _effectOverlapCountDic.find(sound->sourceData.key);
        if (it != _effectOverlapCountDic.end()) {
            // The last sound takes the entry with it, so 2 becomes 1 and then no entry, which
            // EffectOverlapCount reads as 0.
            if (it->second <= 1) {
                _effectOverlapCountDic.erase(it);
            } else {
                --it->second;
            }
        }
    }
    Engine::Destroy(sound->gameObject());
}

// Puts the current number of children into each root's name. Update calls it before clearing ended
// sounds, so the name still includes those that go in the same frame.
void SoundManager::RenameRoots() {
    for (ESoundType channel : SOUND_TYPES) {
        if (GameObject* root = Root(channel))
            root->SetName(
                Engine::Format(_SOUND_ROOT_TYPE_NAME_FORMAT, ToString(channel), root->transform()->childCount()));
    }
}

}  // namespace Tovix::Module::Sound
