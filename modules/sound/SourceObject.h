#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "modules/sound/SourceData.h"

namespace Tovix::Module::Sound {

// Rides on the scene object of every playing sound; the sound manager reads and writes it.
class SourceObject : public Engine::Behaviour {
public:
    SourceData sourceData;
    // Runs once when the sound ends by itself; never when it is stopped.
    Engine::Action<> OnEndCallback;
    // The clip being played, held here so that a table re-indexed meanwhile cannot pull it away.
    std::shared_ptr<Engine::AudioClip> clip;
};

}  // namespace Tovix::Module::Sound
