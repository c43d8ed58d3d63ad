#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/OggDecoder.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/Debug.h"

namespace Engine {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double TONE_SECONDS = 0.12;
constexpr double TONE_HZ = 880.0;
constexpr double TONE_AMPLITUDE = 0.3;
constexpr double TONE_ATTACK_SECONDS = 0.002;

std::string ClipNameFrom(const std::string& hint) { return std::filesystem::path(hint).stem().string(); }

}  // namespace

std::unique_ptr<AudioClip> AudioClip::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("AudioClip: cannot read \"" + path + "\"");
        return nullptr;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromMemory(bytes, path);
}

std::unique_ptr<AudioClip> AudioClip::FromMemory(std::span<const uint8_t> bytes, const std::string& nameHint) {
    DecodeResult result;
    if (WavDecoder::Recognises(bytes)) {
        result = WavDecoder::Decode(bytes);
    } else if (OggDecoder::Recognises(bytes)) {
        result = OggDecoder::Decode(bytes);
    } else {
        result = DecodeResult::Fail(bytes.empty() ? "empty file" : "neither WAV nor Ogg Vorbis");
    }
    if (!result.audio) {
        Debug::LogError("AudioClip: cannot decode \"" + nameHint + "\": " + result.error);
        return nullptr;
    }
    DecodedAudio& audio = *result.audio;
    return FromSamples(ClipNameFrom(nameHint), std::move(audio.samples), audio.channels, audio.frequency);
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                  int frequency) {
    if ((channels != 1 && channels != 2) || frequency <= 0 || interleaved.size() % static_cast<size_t>(channels)) {
        Debug::LogError("AudioClip: \"" + name + "\" needs one or two channels of whole frames at a rate above 0");
        return nullptr;
    }
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    clip->_channels = channels;
    clip->_frequency = frequency;
    clip->_data = std::move(interleaved);
    clip->_samples = clip->dataFrames();
    clip->_length = static_cast<double>(clip->_samples) / frequency;
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::Generated(std::string name, double seconds, EGeneratedTone tone) {
    if (!(seconds > 0)) seconds = 0;  // NaN too
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    clip->_generated = true;
    clip->_channels = 1;
    clip->_frequency = GENERATED_FREQUENCY;
    // The length is the manifest's, to the bit: waits on it must match the real game's.
    clip->_length = seconds;
    clip->_samples = static_cast<int64_t>(std::llround(seconds * GENERATED_FREQUENCY));
    if (tone == EGeneratedTone::Tone) {
        const auto toneFrames =
            std::min<int64_t>(clip->_samples, static_cast<int64_t>(TONE_SECONDS * GENERATED_FREQUENCY));
        clip->_data.resize(static_cast<size_t>(toneFrames));
        for (int64_t i = 0; i < toneFrames; ++i) {
            const double t = static_cast<double>(i) / GENERATED_FREQUENCY;
            const double attack = std::min(1.0, t / TONE_ATTACK_SECONDS);
            const double decay = 1.0 - static_cast<double>(i) / static_cast<double>(toneFrames);
            clip->_data[static_cast<size_t>(i)] =
                static_cast<float>(TONE_AMPLITUDE * attack * decay * std::sin(2 * PI * TONE_HZ * t));
        }
    }
    return clip;
}

}  // namespace Engine
