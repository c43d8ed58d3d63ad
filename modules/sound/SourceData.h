#pragma once

#include <string>

#include "modules/sound/EAudioState.h"
#include "modules/sound/ESoundType.h"

namespace Tovix::Module::Sound {

// What one play started. Callers wait on `length` or test `filename`: an empty file name means
// nothing played for them.
struct SourceData {
    std::string key;
    ESoundType eType = ESoundType::Bgm;
    EAudioState eState = EAudioState::Playing;
    float length = 0;  // seconds; -1 for an effect replayed at an interval, which never ends by itself
    std::string filename;
    float delay = 0;

    // The record of a play that started no sound.
    static SourceData Empty() { return {}; }
    // The record of an effect handed to its repeat routine.
    static SourceData Repeating() {
        SourceData data;
        data.length = -1;
        return data;
    }
};

}  // namespace Tovix::Module::Sound
