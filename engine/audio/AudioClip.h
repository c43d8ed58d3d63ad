#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

// What a clip listed in the clip manifest without a file sounds like, by the channel it plays on.
// Each sound is drawn from the clip's name, so one name always sounds the same.
enum class EGeneratedTone {
    Silence,
    Tone,    // effects: a short, quiet blip at the start, its pitch from the name, then silence
    Tune,    // music: a short bar of a tune, repeated over the whole length
    Babble,  // narration: a voice-like babble of syllables over the whole length
    Click,   // buttons: a click at the start, then silence
};

// Sound data with a name and a length. Made by the factories below; whoever made it owns it,
// sources hold a Ref and fall silent when it goes.
class AudioClip final : public Object {
public:
    static constexpr int GENERATED_FREQUENCY = 48000;

    // A missing file or one that cannot be decoded logs an error naming it and gives null.
    static std::unique_ptr<AudioClip> FromFile(const std::string& path);
    // WAV or Ogg Vorbis, told apart by content. `nameHint` names the clip (its file name
    // without folder and extension) and the errors.
    static std::unique_ptr<AudioClip> FromMemory(std::span<const uint8_t> bytes, const std::string& nameHint);
    // Interleaved samples, one or two channels.
    static std::unique_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                  int frequency);
    // Exactly `seconds` long; silence takes no memory whatever the length, and a tune stores one
    // bar however long it plays.
    static std::unique_ptr<AudioClip> Generated(std::string name, double seconds,
                                                EGeneratedTone tone = EGeneratedTone::Silence);
    // Generated music and narration are made at this rate: they need no more, and take half the memory.
    static constexpr int GENERATED_LOW_FREQUENCY = 24000;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    float length() const { return static_cast<float>(_length); }
    double lengthAsDouble() const { return _length; }
    // Frames (samples per channel) at the clip's own frequency.
    int64_t samples() const { return _samples; }
    int channels() const { return _channels; }
    int frequency() const { return _frequency; }
    bool isGenerated() const { return _generated; }
    // What a generated clip sounds like (Silence for every other clip).
    EGeneratedTone generatedTone() const { return _tone; }

    // Mixer side: the stored frames. Frames from dataFrames() up to samples() are silence, or the
    // stored frames again and again when the clip repeats them.
    const float* data() const { return _data.data(); }
    int64_t dataFrames() const { return static_cast<int64_t>(_data.size()) / _channels; }
    float Sample(int64_t frame, int channel) const { return _data[static_cast<size_t>(frame * _channels + channel)]; }
    bool repeatsData() const { return _repeats; }

private:
    AudioClip() = default;

    std::string _name;
    std::vector<float> _data;
    int64_t _samples = 0;
    int _channels = 1;
    int _frequency = GENERATED_FREQUENCY;
    double _length = 0;
    bool _generated = false;
    bool _repeats = false;
    EGeneratedTone _tone = EGeneratedTone::Silence;
};

}  // namespace Engine
