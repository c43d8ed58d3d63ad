// The mixer with 32 sources playing at once, one second of 48 kHz stereo per iteration. The
// counter "realtime_fraction" is the share of one core that keeping up in real time would take.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {

constexpr int BLOCK = 1024;  // the pass size of the per-frame pump

std::unique_ptr<Engine::AudioClip> Tone(int rate, int channels, double hz) {
    const auto frames = static_cast<size_t>(3 * rate);
    std::vector<float> samples(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                static_cast<float>(0.3 * std::sin(6.283185307 * hz * (c + 1) * static_cast<double>(i) / rate));
    return Engine::AudioClip::FromSamples("tone", std::move(samples), channels, rate);
}

// A game's worth of variety: clips at the mixer's rate (the exact path) and at other rates
// (interpolated), mono and stereo, some at another pitch, all looping so none drops out.
void BM_Mix32SourcesForOneSecond(benchmark::State& state) {
    Engine::Headless::HeadlessPlatform::Install();
    Engine::ResetEngine();
    Engine::InstallAudio();
    std::vector<std::unique_ptr<Engine::AudioClip>> clips;
    clips.push_back(Tone(48000, 1, 440));
    clips.push_back(Tone(48000, 2, 330));
    clips.push_back(Tone(44100, 2, 220));
    clips.push_back(Tone(22050, 1, 550));
    for (int i = 0; i < 32; ++i) {
        auto* source = Engine::GameObject::Create("voice")->AddComponent<Engine::AudioSource>();
        source->SetClip(clips[static_cast<size_t>(i) % clips.size()].get());
        source->SetLoop(true);
        source->SetVolume(0.1f + 0.02f * static_cast<float>(i));
        if (i % 8 == 7) source->SetPitch(1.25f);
        source->Play();
    }
    std::vector<float> block(2 * BLOCK);
    const int second = Engine::Mixer::sampleRate();
    double busy = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int done = 0; done < second; done += BLOCK) {
            Engine::Mixer::Render(block.data(), std::min(BLOCK, second - done));
            benchmark::DoNotOptimize(block.data());
        }
        busy += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["voices"] = Engine::Mixer::voiceCount();
    // Seconds of mixing per second of audio.
    state.counters["realtime_fraction"] = busy / static_cast<double>(state.iterations());
    Engine::ResetEngine();
}
BENCHMARK(BM_Mix32SourcesForOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
