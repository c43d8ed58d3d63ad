// Sound files (WAV, Ogg Vorbis) as the audio module decodes them.
#include <span>

#include "engine/audio/AudioClip.h"
#include "fuzz/FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto clip = Engine::AudioClip::FromMemory(std::span<const uint8_t>(data, size), "fuzz");
    if (clip) clip->length();
    return 0;
}
