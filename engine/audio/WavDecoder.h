#pragma once

#include <cstdint>
#include <span>

#include "engine/audio/DecodedAudio.h"

namespace Engine {

// RIFF/WAVE: PCM of 8 (unsigned), 16, 24 and 32 bits, 32- and 64-bit float, plain or extensible
// headers, one or two channels, any rate.
class WavDecoder {
public:
    static bool Recognises(std::span<const uint8_t> bytes);
    static DecodeResult Decode(std::span<const uint8_t> bytes);
};

}  // namespace Engine
