/*
 * Builds clips along two routes. Recorded sound runs from FromFile, which reads the whole file, to
 * FromMemory, which picks a decoder by content, to FromSamples, which checks the layout and fills
 * in the clip. Generated sound skips those steps: it fills in the clip itself from a name, a
 * length and a tone. A refusal on the recorded route logs one error and returns null, and the
 * caller passes that null on without logging again.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/GeneratedSound.h"
#include "engine/audio/OggDecoder.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/Debug.h"

namespace Engine {

namespace {

// A tune's bar lasts about this long; a clip holds a whole number of bars.
constexpr double BAR_SECONDS = 4.0;

// Drops the folders and the last extension only, so "Sound/a.b.wav" becomes "a.b".
std::string ClipNameFrom(const std::string& hint) { return std::filesystem::path(hint).stem().string(); }

}  // namespace

std::unique_ptr<AudioClip> AudioClip::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("AudioClip: cannot read \"" + path + "\"");
        return nullptr;
    }
    // The extra parentheses around the first iterator keep this line from being parsed as a
    // function declaration.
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
    // A reference into the local result, so the samples can be moved on instead of copied.
    DecodedAudio& audio = *result.audio;
    return FromSamples(ClipNameFrom(nameHint), std::move(audio.samples), audio.channels, audio.frequency);
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                  int frequency) {
    // The channel test comes first, so the remainder is never taken by zero. Three samples in two
    // channels leave 1 over and are refused; an empty vector passes and gives a clip of length 0.
    if ((channels != 1 && channels != 2) || frequency <= 0 || interleaved.size() % static_cast<size_t>(channels)) {
        Debug::LogError("AudioClip: \"" + name + "\" needs one or two channels of whole frames at a rate above 0");
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    clip->_channels = channels;
    clip->_frequency = frequency;
    clip->_data = std::move(interleaved);
    // Needs _channels and _data set above, since dataFrames() divides one by the other: 4410
    // floats in two channels are 2205 frames, or 0.1 seconds at 22050.
    clip->_samples = clip->dataFrames();
    clip->_length = static_cast<double>(clip->_samples) / frequency;
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::Generated(std::string name, double seconds, EGeneratedTone tone) {
    if (!(seconds > 0)) seconds = 0;  // NaN too
    std::unique_ptr<AudioClip> clip(new AudioClip());
    // The seed must be taken before the name is moved away on the next line.
    const std::uint32_t seed = GeneratedSound::Seed(name);
    clip->_name = std::move(name);
    clip->_generated = true;
    clip->_tone = tone;
    clip->_channels = 1;
    const bool low = tone == EGeneratedTone::Tune || tone == EGeneratedTone::Babble;
    clip->_frequency = low ? GENERATED_LOW_FREQUENCY : GENERATED_FREQUENCY;
    // The length is the manifest's, to the bit: waits on it must match the real game's.
    clip->_length = seconds;
    // Only the frame count is rounded, at the frequency chosen above: 1.37 seconds at 48000 are
    // 65760 frames.
    clip->_samples = static_cast<int64_t>(std::llround(seconds * clip->_frequency));
    switch (tone) {
        case EGeneratedTone::Silence:
            break;
        case EGeneratedTone::Tone:
            clip->_data = GeneratedSound::Blip(seed, clip->_frequency, clip->_samples);
            break;
        case EGeneratedTone::Click:
            clip->_data = GeneratedSound::Click(seed, clip->_frequency, clip->_samples);
            break;
        case EGeneratedTone::Babble:
            clip->_data = GeneratedSound::Babble(seed, clip->_frequency, clip->_samples);
            break;
        case EGeneratedTone::Tune: {
            // Whole bars, so the end of the clip meets its start when it loops.
            const auto bars = std::max<int64_t>(1, std::llround(seconds / BAR_SECONDS));
            // 64 seconds give 16 bars, so 1,536,000 frames ask for a bar of 96,000. Below 2
            // seconds the rounding gives 0 bars, and the minimum of 1 keeps this division valid.
            clip->_data = GeneratedSound::Tune(seed, clip->_frequency, clip->_samples / bars);
            clip->_repeats = true;
            break;
        }
    }
    return clip;
}

}  // namespace Engine
