#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

// What a clip listed in the clip manifest without a file sounds like.
enum class EGeneratedTone {
    Silence,
    Tone,  // a short, quiet beep at the start, then silence: UI and effect placeholders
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
    // Exactly `seconds` long; silence takes no memory whatever the length.
    static std::unique_ptr<AudioClip> Generated(std::string name, double seconds,
                                                EGeneratedTone tone = EGeneratedTone::Silence);

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    float length() const { return static_cast<float>(_length); }
    double lengthAsDouble() const { return _length; }
    // Frames (samples per channel) at the clip's own frequency.
    int64_t samples() const { return _samples; }
    int channels() const { return _channels; }
    int frequency() const { return _frequency; }
    bool isGenerated() const { return _generated; }

    // Mixer side: the stored frames. Frames from dataFrames() up to samples() are silence.
    const float* data() const { return _data.data(); }
    int64_t dataFrames() const { return static_cast<int64_t>(_data.size()) / _channels; }
    float Sample(int64_t frame, int channel) const { return _data[static_cast<size_t>(frame * _channels + channel)]; }

private:
    AudioClip() = default;

    std::string _name;
    std::vector<float> _data;
    int64_t _samples = 0;
    int _channels = 1;
    int _frequency = GENERATED_FREQUENCY;
    double _length = 0;
    bool _generated = false;
};

}  // namespace Engine
