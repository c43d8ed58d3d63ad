/*
 * Appends mixed stereo blocks to one interleaved buffer and answers queries by clock frame. The
 * first accepted block fixes the clock frame of index 0, and the queries subtract it to find a
 * sample.
 */
#include "engine/audio/RecordingAudioSink.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void RecordingAudioSink::Write(const float* interleavedStereo, int frames, int64_t firstFrame) {
    if (firstFrame < 0 || frames <= 0) return;  // padding carries no clock time
    if (_firstFrame < 0) _firstFrame = firstFrame;
    // Later blocks go directly after the earlier ones whatever their firstFrame, so lookups by
    // clock frame rely on contiguous writes.
    _samples.insert(_samples.end(), interleavedStereo, interleavedStereo + 2 * static_cast<size_t>(frames));
}

float RecordingAudioSink::Left(int64_t frame) const {
    if (_firstFrame < 0 || frame < _firstFrame || frame >= endFrame()) return 0.0f;
    // With a first frame of 100, frame 102 has its left sample at index 4 and its right one at 5.
    return _samples[static_cast<size_t>(2 * (frame - _firstFrame))];
}

float RecordingAudioSink::Right(int64_t frame) const {
    if (_firstFrame < 0 || frame < _firstFrame || frame >= endFrame()) return 0.0f;
    return _samples[static_cast<size_t>(2 * (frame - _firstFrame) + 1)];
}

int64_t RecordingAudioSink::FirstAudibleFrame(int64_t from, float threshold) const {
    if (_firstFrame < 0) return -1;
    for (int64_t f = std::max(from, _firstFrame); f < endFrame(); ++f)
        if (std::fabs(Left(f)) > threshold || std::fabs(Right(f)) > threshold) return f;
    return -1;
}

float RecordingAudioSink::Peak(int64_t from, int64_t to) const {
    float peak = 0.0f;
    if (_firstFrame < 0) return peak;
    for (int64_t f = std::max(from, _firstFrame); f < std::min(to, endFrame()); ++f)
        peak = std::max({peak, std::fabs(Left(f)), std::fabs(Right(f))});
    return peak;
}

}  // namespace Engine
