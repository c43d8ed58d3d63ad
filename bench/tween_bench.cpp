// The tween phase at launch capacity: 1,250 endless tweens and 312 looping guide sequences (each
// with two nested tweens and two callbacks), advanced for 10,000 frames.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/FrameLoop.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/testing/AllocationCounter.h"
#include "engine/tween/TweenRegistry.h"
#include "engine/tween/TweenWorkload.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr int FRAMES = 10000;
constexpr double TOP_LEVEL = Engine::Testing::TweenWorkload::TWEENS + Engine::Testing::TweenWorkload::SEQUENCES;
constexpr double WITH_NESTED = TOP_LEVEL + 2.0 * Engine::Testing::TweenWorkload::SEQUENCES;

void Fresh() {
    Engine::Headless::HeadlessPlatform::Install();
    Engine::ResetEngine();
    Engine::InstallTweens();
}

// Whole frames: the engine's own per-frame work over 1,562 objects is included.
void BM_Frames(benchmark::State& state) {
    Fresh();
    Engine::Testing::TweenWorkload workload;
    workload.Build();
    Engine::Headless::HeadlessPlatform::Step(5);
    uint64_t allocations = 0;
    double seconds = 0;
    for (auto _ : state) {
        Engine::Testing::AllocationCounter::Start();
        const auto begin = std::chrono::steady_clock::now();
        Engine::Headless::HeadlessPlatform::Step(FRAMES);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        allocations += Engine::Testing::AllocationCounter::Stop();
    }
    const double frames = static_cast<double>(state.iterations()) * FRAMES;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["ns_per_tween_update"] = seconds * 1e9 / (frames * TOP_LEVEL);
    state.counters["us_per_frame"] = seconds * 1e6 / frames;
    Engine::ResetEngine();
}
BENCHMARK(BM_Frames)->Unit(benchmark::kMillisecond)->Iterations(3);

// The tween phase alone, timed around the registry's update in each of the 10,000 frames.
void BM_TweenPhase(benchmark::State& state) {
    Fresh();
    Engine::Testing::TweenWorkload workload;
    workload.Build();
    Engine::Headless::HeadlessPlatform::Step(5);
    // The frame loop runs everything but the tween phase, which is timed on its own below.
    Engine::FrameLoop::RemoveHook("tween");
    auto& registry = Engine::TweenDetail::TweenRegistry::Instance();
    double phaseSeconds = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        for (int i = 0; i < FRAMES; ++i) {
            Engine::Headless::HeadlessPlatform::Step(1);
            Engine::Testing::AllocationCounter::Start();
            const auto begin = std::chrono::steady_clock::now();
            registry.Update();
            phaseSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            allocations += Engine::Testing::AllocationCounter::Stop();
        }
    }
    const double frames = static_cast<double>(state.iterations()) * FRAMES;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["ns_per_tween_update"] = phaseSeconds * 1e9 / (frames * TOP_LEVEL);
    state.counters["ns_per_node_update"] = phaseSeconds * 1e9 / (frames * WITH_NESTED);
    state.counters["us_per_phase"] = phaseSeconds * 1e6 / frames;
    Engine::InstallTweens();
    Engine::ResetEngine();
}
BENCHMARK(BM_TweenPhase)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
