#pragma once

#include <cstdint>

namespace Tovix::Module::Sound {

// The state of each playing sound as its record tells it.
enum class EAudioState : int32_t {
    Playing = 0,
    Pause = 1,
};

}  // namespace Tovix::Module::Sound
