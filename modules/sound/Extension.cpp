/*
 * Plays, stops and queries sounds by key: the key's row is fetched from SoundManager, and its type
 * decides which manager method is called. Looping effects with a positive interval are repeated by
 * a coroutine instead, held per key in _loopEffectDict. Play and Stop log a key without a row, and
 * treat an absent manager the same way, while IsPlaying just answers false.
 */
#include "modules/sound/Extension.h"

#include "engine/core/Debug.h"
#include "modules/sound/SoundManager.h"

namespace Tovix::Module::Sound {

namespace {
void LogMissingKey(const std::string& key) { Engine::Debug::LogError("사운드 소스를 찾을 수 없습니다. " + key); }

// A looping effect with interval 0 does not count: it goes to PlayEffectByKey with its loop flag
// set.
bool RepeatsAtInterval(const SoundSource& row) {
    return row.type == ESoundType::Effect && row.loop && row.interval > 0;
}
}  // namespace

SoundManager* Extension::Manager() const { return _soundManager.Get(); }

SourceData Extension::Play(const std::string& key, Engine::Action<> onEnded) {
    SoundManager* manager = Manager();
    const std::shared_ptr<SoundSource> row = manager ? manager->GetSoundSourceByKey(key) : nullptr;
    if (!row) {
        LogMissingKey(key);
        return SourceData::Empty();
    }
    switch (row->type) {
        case ESoundType::Bgm:
            // The music already playing runs on; asking for it again must not restart it.
            if (IsPlaying(key)) return SourceData::Empty();
            manager->StopAllBgm();
            return manager->PlayBGMByKey(key, row->delay, std::move(onEnded));
        case ESoundType::Narration:
            return manager->PlayNarrationByKey(key, row->delay, std::move(onEnded));
        case ESoundType::Effect:
            if (RepeatsAtInterval(*row)) {
                PlayEffectLoopWithInterval(key, row->delay, row->interval);
                return SourceData::Repeating();
            }
            return manager->PlayEffectByKey(key, row->overlap, row->loop, row->delay, std::move(onEnded));
        case ESoundType::UI:
            return manager->PlayUIByKey(key, row->delay, std::move(onEnded));
    }
    return SourceData::Empty();
}

void Extension::Stop(const std::string& key, Engine::Action<bool> onResult) {
    (void)onResult;
    SoundManager* manager = Manager();
    const std::shared_ptr<SoundSource> row = manager ? manager->GetSoundSourceByKey(key) : nullptr;
    if (!row) {
        LogMissingKey(key);
        return;
    }
    // Must use the same test as Play, because a repeating effect is driven by its routine in
    // _loopEffectDict and has to be ended there.
    if (RepeatsAtInterval(*row)) {
        StopEffectLoopWithInterval({key});
        return;
    }
    switch (row->type) {
        case ESoundType::Bgm:
            manager->StopBgmByKey(key);
            break;
        case ESoundType::Narration:
            manager->StopNarrByKey(key);
            break;
        case ESoundType::Effect:
            manager->StopEffectByKey(key);
            break;
        case ESoundType::UI:
            manager->StopUIByKey(key);
            break;
    }
}

bool Extension::IsPlaying(const std::string& key) const {
    SoundManager* manager = Manager();
    const std::shared_ptr<SoundSource> row = manager ? manager->GetSoundSourceByKey(key) : nullptr;
    if (!row) return false;
    switch (row->type) {
        case ESoundType::Bgm:
            return manager->GetBGMByKey(key) != nullptr;
        case ESoundType::Narration:
            return manager->GetNarrationByKey(key) != nullptr;
        case ESoundType::Effect:
            return manager->GetEffectByKey(key) != nullptr;
        case ESoundType::UI:
            return manager->GetUIByKey(key) != nullptr;
    }
    return false;
}

void Extension::PlayEffectLoopWithInterval(const std::string& key, float delay, float interval) {
    // A key that is already repeating keeps its first delay and interval; the new values are
    // ignored until it has been stopped.
    if (_loopEffectDict.count(key)) return;
    Engine::Coroutine routine = StartCoroutine(CPlayEffectLoopWithInterval(key, delay, interval));
    if (routine) _loopEffectDict.emplace(key, routine);
}

void Extension::StopEffectLoopWithInterval(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        auto it = _loopEffectDict.find(key);
        if (it == _loopEffectDict.end()) continue;
        // The handle lives in the map entry, so the routine is stopped before the entry is erased.
        StopCoroutine(it->second);
        _loopEffectDict.erase(it);
    }
}

void Extension::StopAllEffectLoopWithInterval() {
    for (const auto& [key, routine] : _loopEffectDict) StopCoroutine(routine);
    _loopEffectDict.clear();
}

// The key is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the first wait.
Engine::Routine Extension::CPlayEffectLoopWithInterval(std::string key, float delay, float interval) {
    co_await Engine::WaitForSeconds(delay);
    for (;;) {
        // Fetched anew each round, since the manager may have gone away during the wait.
        SoundManager* manager = Manager();
        if (!manager) co_return;
        // A key missing from the current table yields length 0: the routine then polls every interval.
        const SourceData played = manager->PlayEffectByKey(key, -1, false, 0, {});
        // The interval counts from the end of the clip, not from its start: with delay 0.5, length
        // 1.5 and interval 2, the effect starts at about 0.5 s, 4 s and 7.5 s.
        co_await Engine::WaitForSeconds(static_cast<double>(played.length) + static_cast<double>(interval));
    }
}

}  // namespace Tovix::Module::Sound
