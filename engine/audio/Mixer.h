#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/audio/AudioSink.h"

namespace Engine {

class AudioSource;

// Our mixer: every playing source summed into one stereo float stream on the main thread, with
// no audio callback. Each frame, before any game code runs, it renders the stretch of the audio
// clock that passed since the last frame, using the source states that held during it, so a
// start, stop or pause made at any point of a frame lands on that frame's clock sample exactly.
// The sum goes through a soft clipper: loud sources together squash, never wrap.
class Mixer {
public:
    static constexpr int DEFAULT_SAMPLE_RATE = 48000;
    // How far a device sink's queue is kept ahead of what it plays.
    static constexpr double DEVICE_QUEUE_SECONDS = 0.06;
    // Below this level the sum passes unchanged; above it, it bends smoothly towards 1.
    static constexpr float SOFT_CLIP_KNEE = 0.75f;

    static int sampleRate();
    // 44100 or 48000 in practice; the stream restarts at the clock's present frame.
    static void SetSampleRate(int rate);

    // Null (the default) renders and discards, as the headless backend wants.
    static void SetSink(std::unique_ptr<IAudioSink> sink);
    static IAudioSink* sink();

    // The per-frame step: renders up to the audio clock and hands it to the sink.
    static void Pump();
    // A backend that pulls the stream itself switches the per-frame step off and calls Render.
    static void SetAutoPump(bool enabled);
    // Renders the next `frames` frames of the stream and moves it on.
    static void Render(float* interleavedStereo, int frames);
    // Clock frame of the next frame to render (frames rendered since the clock's zero).
    static int64_t renderedFrames();
    static int voiceCount();

    // One sample through the soft clipper.
    static float SoftClip(float x);
    // For 16-bit devices: clamped, so nothing wraps.
    static void ToInt16(const float* in, int16_t* out, size_t count);

    static void Reset();

    // Source side.
    static void Attach(AudioSource* source);
    static void Detach(AudioSource* source);
};

}  // namespace Engine
