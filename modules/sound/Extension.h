#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "modules/sound/SourceData.h"

namespace Tovix::Module::Sound {

class SoundManager;

// The only way the game plays sound: by key of the current sound table, on the row's channel.
// Music that already plays runs on, other music is replaced, and a looping effect with an
// interval is replayed by a routine of its own. Lives on the child "Extension" of the manager.
class Extension : public Engine::Behaviour {
public:
    // `onEnded` runs once when the started sound ends by itself; never for the empty record, a
    // repeating sound or a stopped one.
    SourceData Play(const std::string& key, Engine::Action<> onEnded = {});
    // Stops the key's sounds on its row's channel, or ends its repeat routine. `onResult` is
    // accepted for the callers' sake and never called.
    void Stop(const std::string& key, Engine::Action<bool> onResult = {});
    // A sound of the key exists below its row's channel root, in any state (waiting for its delay,
    // sounding, paused, muted).
    bool IsPlaying(const std::string& key) const;

    // Starts the key's repeat routine unless one runs: after `delay`, play, wait the clip's length
    // plus `interval`, again, until stopped.
    void PlayEffectLoopWithInterval(const std::string& key, float delay, float interval);
    // A sound already sounding plays to its end.
    void StopEffectLoopWithInterval(const std::vector<std::string>& keys);
    void StopAllEffectLoopWithInterval();
    bool HasEffectLoopWithInterval(const std::string& key) const { return _loopEffectDict.count(key) > 0; }

private:
    friend class SoundManager;

    Engine::Routine CPlayEffectLoopWithInterval(std::string key, float delay, float interval);
    SoundManager* Manager() const;

    std::map<std::string, Engine::Coroutine> _loopEffectDict;
    Engine::Ref<SoundManager> _soundManager;
};

}  // namespace Tovix::Module::Sound
