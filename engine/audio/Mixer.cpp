#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"

namespace Engine {

namespace {

constexpr int BLOCK_FRAMES = 1024;

struct MixerState {
    int rate = Mixer::DEFAULT_SAMPLE_RATE;
    int64_t head = 0;  // clock frame of the next frame to render
    std::vector<AudioSource*> voices;
    std::vector<uint8_t> finished;
    std::unique_ptr<IAudioSink> sink;
    bool primed = false;
    bool autoPump = true;
    std::vector<float> block = std::vector<float>(2 * BLOCK_FRAMES);
};

// Never destroyed: sources freed during the process's own shutdown still detach safely.
MixerState& State() {
    static auto* state = new MixerState();
    return *state;
}

// Adds `count` frames of one voice to `out`, starting at clip frame `p`. Frames past the stored
// data are silence, or the data again for a clip that repeats it; a looping voice wraps to the
// clip's start.
template <int CHANNELS, bool INTERPOLATE>
void MixFrames(const AudioClip& clip, bool loop, float* out, int count, double p, double step, float gain,
               float gainStep) {
    const float* data = clip.data();
    const int64_t stored = clip.dataFrames();
    const auto total = static_cast<double>(clip.samples());
    const bool repeats = clip.repeatsData() && stored > 0;
    // The frame after the last one is the first again when the data repeats, or when the loop has
    // no silent tail.
    const bool wrapsToStart = repeats || (loop && stored == clip.samples());
    for (int k = 0; k < count; ++k, p += step, gain += gainStep) {
        if (p >= total) {
            if (!loop) return;
            p = std::fmod(p, total);
        }
        auto i = static_cast<int64_t>(p);
        if (i >= stored) {
            if (repeats) {
                i %= stored;
            } else {
                if (!loop) return;
                continue;
            }
        }
        const float* a = data + i * CHANNELS;
        float left = a[0];
        float right = CHANNELS == 2 ? a[1] : left;
        if constexpr (INTERPOLATE) {
            const float* b = i + 1 < stored ? a + CHANNELS : (wrapsToStart ? data : nullptr);
            const auto frac = static_cast<float>(p - std::floor(p));
            const float bl = b ? b[0] : 0.0f;
            left += (bl - left) * frac;
            if constexpr (CHANNELS == 2) {
                const float br = b ? b[1] : 0.0f;
                right += (br - right) * frac;
            } else {
                right = left;
            }
        }
        out[2 * k] += left * gain;
        out[2 * k + 1] += right * gain;
    }
}

// One voice as the mixer sees it for one pass.
struct Voice {
    const AudioClip* clip;
    double startDsp;       // clock time at which the clip is at startPosition
    double startPosition;  // seconds into the clip
    double endDsp;         // where the clock says it ends (infinite when looping)
    float pitch;
    float gain;
    bool loop;
};

// Mixes one voice into clock frames [first, first + frames). True once it has nothing left to
// render. Start and end frames come from the clock, so the stream agrees with isPlaying.
bool MixVoice(const Voice& v, float* out, int64_t first, int frames, int rate, float& lastGain, bool& gainKnown) {
    const AudioClip& clip = *v.clip;
    if (clip.samples() <= 0) return true;
    const int64_t startFrame = std::llround(v.startDsp * rate);
    const int64_t blockEnd = first + frames;
    const int64_t endFrame = v.loop ? blockEnd : std::llround(std::min(v.endDsp, 1e12) * rate);
    if (startFrame >= blockEnd) return false;
    const int64_t from = std::max(first, startFrame);
    const int64_t to = std::min(blockEnd, endFrame);
    if (from >= to) return true;  // its end has passed

    const double clipRate = clip.frequency();
    const double step = clipRate * static_cast<double>(v.pitch) / rate;
    const double p = v.startPosition * clipRate + static_cast<double>(from - startFrame) * step;

    // Volume changes glide over the pass instead of stepping once per frame (no zipper noise).
    const float g0 = gainKnown ? lastGain : v.gain;
    lastGain = v.gain;
    gainKnown = true;
    const float gainStep = (v.gain - g0) / static_cast<float>(frames);
    const float gain = g0 + gainStep * static_cast<float>(from - first);

    float* dst = out + 2 * (from - first);
    const int count = static_cast<int>(to - from);
    const bool exact = step == 1.0 && p == std::floor(p);
    if (clip.channels() == 2) {
        exact ? MixFrames<2, false>(clip, v.loop, dst, count, p, step, gain, gainStep)
              : MixFrames<2, true>(clip, v.loop, dst, count, p, step, gain, gainStep);
    } else {
        exact ? MixFrames<1, false>(clip, v.loop, dst, count, p, step, gain, gainStep)
              : MixFrames<1, true>(clip, v.loop, dst, count, p, step, gain, gainStep);
    }
    return !v.loop && endFrame <= blockEnd;
}

void WriteSilence(IAudioSink& sink, int64_t frames) {
    MixerState& s = State();
    std::fill(s.block.begin(), s.block.end(), 0.0f);
    while (frames > 0) {
        const int n = static_cast<int>(std::min<int64_t>(frames, BLOCK_FRAMES));
        sink.Write(s.block.data(), n, -1);
        frames -= n;
    }
}

}  // namespace

int Mixer::sampleRate() { return State().rate; }

void Mixer::SetSampleRate(int rate) {
    if (rate <= 0) return;
    MixerState& s = State();
    s.rate = rate;
    s.head = std::llround(AudioSettings::dspTime() * rate);
    s.primed = false;
}

void Mixer::SetSink(std::unique_ptr<IAudioSink> sink) {
    MixerState& s = State();
    s.sink = std::move(sink);
    s.primed = false;
}

IAudioSink* Mixer::sink() { return State().sink.get(); }

void Mixer::SetAutoPump(bool enabled) { State().autoPump = enabled; }

void Mixer::Pump() {
    MixerState& s = State();
    if (!s.autoPump) return;
    const int64_t target = std::llround(AudioSettings::dspTime() * s.rate);
    if (target <= s.head) return;
    if (!s.sink && s.voices.empty()) {
        s.head = target;  // nothing to hear and nobody listening
        return;
    }
    if (s.sink) {
        const int queued = s.sink->QueuedFrames();
        if (queued >= 0) {
            const auto wanted = static_cast<int64_t>(std::llround(DEVICE_QUEUE_SECONDS * s.rate));
            if (!s.primed || queued < wanted / 2) WriteSilence(*s.sink, wanted - queued);
            s.primed = true;
        }
    }
    while (s.head < target) {
        const int n = static_cast<int>(std::min<int64_t>(target - s.head, BLOCK_FRAMES));
        const int64_t first = s.head;
        Render(s.block.data(), n);
        if (s.sink) s.sink->Write(s.block.data(), n, first);
    }
}

void Mixer::Render(float* interleavedStereo, int frames) {
    if (frames <= 0) return;
    MixerState& s = State();
    std::fill(interleavedStereo, interleavedStereo + 2 * static_cast<size_t>(frames), 0.0f);
    s.finished.assign(s.voices.size(), 0);
    for (size_t v = 0; v < s.voices.size(); ++v) {
        AudioSource& src = *s.voices[v];
        const AudioClip* clip = src._clip.Get();
        if (!clip || src._state != AudioSource::EState::Playing) {
            s.finished[v] = 1;
            continue;
        }
        const Voice voice{clip,         src._startDsp, src._startPosition,
                          src.EndDsp(), src._pitch,    src._mute ? 0.0f : std::clamp(src._volume, 0.0f, 1.0f),
                          src._loop};
        s.finished[v] = MixVoice(voice, interleavedStereo, s.head, frames, s.rate, src._mixGain, src._gainKnown);
    }
    size_t kept = 0;
    for (size_t v = 0; v < s.voices.size(); ++v) {
        if (s.finished[v]) {
            s.voices[v]->_inMixer = false;
        } else {
            s.voices[kept++] = s.voices[v];
        }
    }
    s.voices.resize(kept);
    for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i) interleavedStereo[i] = SoftClip(interleavedStereo[i]);
    s.head += frames;
}

int64_t Mixer::renderedFrames() { return State().head; }

int Mixer::voiceCount() { return static_cast<int>(State().voices.size()); }

float Mixer::SoftClip(float x) {
    if (std::isnan(x)) return 0.0f;
    const float a = std::fabs(x);
    if (a <= SOFT_CLIP_KNEE) return x;
    const float room = 1.0f - SOFT_CLIP_KNEE;
    return std::copysign(SOFT_CLIP_KNEE + room * std::tanh((a - SOFT_CLIP_KNEE) / room), x);
}

void Mixer::ToInt16(const float* in, int16_t* out, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const float v = std::isnan(in[i]) ? 0.0f : std::clamp(in[i], -1.0f, 1.0f);
        out[i] = static_cast<int16_t>(std::lrint(v * 32767.0f));
    }
}

void Mixer::Reset() {
    MixerState& s = State();
    for (AudioSource* v : s.voices) v->_inMixer = false;
    s.voices.clear();
    s.head = 0;
    s.rate = DEFAULT_SAMPLE_RATE;
    s.sink.reset();
    s.primed = false;
    s.autoPump = true;
}

void Mixer::Attach(AudioSource* source) {
    if (source->_inMixer) return;
    State().voices.push_back(source);
    source->_inMixer = true;
}

void Mixer::Detach(AudioSource* source) {
    if (!source->_inMixer) return;
    auto& voices = State().voices;
    voices.erase(std::find(voices.begin(), voices.end(), source));
    source->_inMixer = false;
}

}  // namespace Engine
