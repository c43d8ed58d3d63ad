#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioSink.h"

namespace Engine {

// Keeps the whole mixed stream from the moment it is installed, for tests and diagnostics.
class RecordingAudioSink final : public IAudioSink {
public:
    void Write(const float* interleavedStereo, int frames, int64_t firstFrame) override;

    // Clock frame of the first recorded frame; -1 before anything was written.
    int64_t firstFrame() const { return _firstFrame; }
    int64_t frameCount() const { return static_cast<int64_t>(_samples.size() / 2); }
    // One past the last recorded clock frame.
    int64_t endFrame() const { return _firstFrame < 0 ? -1 : _firstFrame + frameCount(); }
    // Samples by clock frame; 0 outside the recording.
    float Left(int64_t frame) const;
    float Right(int64_t frame) const;
    // First clock frame at or after `from` with a sample above `threshold` in magnitude; -1 if none.
    int64_t FirstAudibleFrame(int64_t from = 0, float threshold = 0.0f) const;
    // Largest magnitude over clock frames [from, to).
    float Peak(int64_t from, int64_t to) const;
    const std::vector<float>& samples() const { return _samples; }

private:
    std::vector<float> _samples;
    int64_t _firstFrame = -1;
};

}  // namespace Engine
