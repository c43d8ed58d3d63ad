#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Engine {

// Sound read from a file, before it becomes a clip: interleaved floats at the file's own rate.
struct DecodedAudio {
    std::vector<float> samples;
    int channels = 0;
    int frequency = 0;
};

// A decode gives the sound, or says why it could not.
struct DecodeResult {
    std::optional<DecodedAudio> audio;
    std::string error;

    static DecodeResult Fail(std::string why) { return {std::nullopt, std::move(why)}; }
};

}  // namespace Engine
