#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSink.h"

namespace Engine {

// The mixer's stream queued on an SDL audio device from the main thread (SDL_QueueAudio, no
// callback of ours). The device takes 32-bit float stereo, or 16-bit when that is all it takes.
class SdlAudioSink final : public IAudioSink {
public:
    // Opens the default device and hands the mixer this sink and the device's rate. Without a
    // device, logs one warning, leaves the mixer silent and gives null.
    static SdlAudioSink* Open();
    // Gives the device back; the mixer goes silent.
    static void Close();

    SdlAudioSink(std::uint32_t device, int rate, bool float32);
    ~SdlAudioSink() override;

    void Write(const float* interleavedStereo, int frames, std::int64_t firstFrame) override;
    int QueuedFrames() const override;

    int rate() const { return _rate; }
    bool isFloat() const { return _float; }
    std::uint32_t device() const { return _device; }

private:
    std::uint32_t _device;
    int _rate;
    bool _float;
    std::vector<std::int16_t> _shorts;
};

}  // namespace Engine
