#pragma once

#include <cstdint>
#include <span>

#include "engine/audio/DecodedAudio.h"

namespace Engine {

// Ogg Vorbis through libvorbisfile, read from memory: one or two channels, any rate.
class OggDecoder {
public:
    static bool Recognises(std::span<const uint8_t> bytes);
    static DecodeResult Decode(std::span<const uint8_t> bytes);
};

}  // namespace Engine
