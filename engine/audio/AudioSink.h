#pragma once

#include <cstdint>

namespace Engine {

// Where the mixed stream goes: the sound device (sdl backend) or a test. The mixer renders the
// interval of the audio clock that has just passed, so a device sink plays one queue behind the
// clock; the mixer keeps that queue filled with silence when the sink reports it running low.
class IAudioSink {
public:
    virtual ~IAudioSink() = default;
    // Interleaved stereo floats at the mixer's rate, in stream order. `firstFrame` is the frame
    // number of data[0] on the audio clock (frame = seconds x rate), or -1 for queue padding.
    virtual void Write(const float* interleavedStereo, int frames, int64_t firstFrame) = 0;
    // Frames written but not played yet; -1 when the sink has no queue to keep filled.
    virtual int QueuedFrames() const { return -1; }
};

}  // namespace Engine
