// The tween phase at launch capacity: 1,250 endless tweens and 312 looping guide sequences (each
// with two nested tweens and two callbacks), advanced for 10,000 frames; and the same phase side by
// side with a bare loop that does the same eases, interpolations and writes by hand.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/testing/AllocationCounter.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenRegistry.h"
#include "engine/tween/TweenWorkload.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr int FRAMES = 10000;
// A sequence counts as one and its nested tweens as none: 1,250 + 312 = 1,562. WITH_NESTED adds
// two per sequence, 1,562 + 624 = 2,186. These are divisors of the counters, so a change to the
// workload's size carries through to every per-tween figure.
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
    // Five frames run before the loop, so they enter neither the seconds nor the allocation count.
    Engine::Headless::HeadlessPlatform::Step(5);
    uint64_t allocations = 0;
    double seconds = 0;
    for (auto _ : state) {
        // The allocation counter opens before the first clock reading and closes after the last,
        // so starting and stopping it is not part of the measured seconds.
        Engine::Testing::AllocationCounter::Start();
        const auto begin = std::chrono::steady_clock::now();
        Engine::Headless::HeadlessPlatform::Step(FRAMES);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        allocations += Engine::Testing::AllocationCounter::Stop();
    }
    // Three iterations make 30,000 frames. If they took one second in all, that would be 33.3 us
    // per frame and 1e9 / (30,000 * 1,562) = 21.3 ns per tween.
    const double frames = static_cast<double>(state.iterations()) * FRAMES;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["ns_per_tween_update"] = seconds * 1e9 / (frames * TOP_LEVEL);
    state.counters["us_per_frame"] = seconds * 1e6 / frames;
    Engine::ResetEngine();
}
// The fixed iteration count keeps the simulated span the same from run to run; otherwise the
// library would choose it by elapsed time.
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
            // The frame is stepped outside the clock readings, so only registry.Update() enters
            // phaseSeconds. The library's own time for the benchmark still covers both, so the
            // phase has to be read from the counters.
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
    // The same time shared among 2,186 nodes instead of 1,562 tweens, so this is about 0.71 of the
    // counter before it.
    state.counters["ns_per_node_update"] = phaseSeconds * 1e9 / (frames * WITH_NESTED);
    state.counters["us_per_phase"] = phaseSeconds * 1e6 / frames;
    // The tween hook was removed above, so tweens are installed again before the engine is reset.
    Engine::InstallTweens();
    Engine::ResetEngine();
}
BENCHMARK(BM_TweenPhase)->Unit(benchmark::kMillisecond)->Iterations(3);

// The workload's tweens written out by hand: per tween its clock, its loop and its value, with the
// same eases, curve, loop kinds and callbacks (as counters), each value stored in plain memory.
// What the tween phase's arithmetic costs with no engine around it.
class BareLoop {
public:
    // Appends to both lists, so call it once per object. The choices depend on the index alone,
    // which makes each run the same. Item 21, for example, gets kind 3, duration 0.3 + 0.21 =
    // 0.51, yoyo, the curve and step counting.
    void Build() {
        using W = Engine::Testing::TweenWorkload;
        _curve = Engine::AnimationCurve{Engine::Keyframe(0, 0, 0, 2), Engine::Keyframe(0.6f, 1.2f, 0, 0),
                                        Engine::Keyframe(1, 1, 0, 0)};
        const Engine::EEase eases[] = {Engine::EEase::OutQuad, Engine::EEase::InOutSine, Engine::EEase::Linear,
                                       Engine::EEase::OutBack, Engine::EEase::InOutQuad};
        for (int i = 0; i < W::TWEENS; ++i) {
            Item item;
            item.kind = i % 6;
            item.duration = 0.3 + 0.01 * (i % 50);
            item.yoyo = i % 2 != 0;
            // The curve wins over the ease in Update, so every seventh item ignores the ease it is
            // given below.
            item.curve = i % 7 == 0;
            item.ease = eases[i % 5];
            item.counts = i % 3 == 0;
            _items.push_back(item);
        }
        for (int i = 0; i < W::SEQUENCES; ++i) {
            Guide g;
            g.delay = 0.2 + 0.01 * (i % 20);
            // The guide waits for its delay, plays for 0.8 s and then idles for 0 to 0.4 s. Guide
            // 7 has delay 0.27 and length 0.27 + 0.8 + 0.2 = 1.27.
            g.length = g.delay + 0.8 + 0.1 * (i % 5);
            _guides.push_back(g);
        }
    }

    void Update(double dt) {
        for (Item& item : _items) {
            item.elapsed += dt;
            // The whole part is the loop number and the rest the place within it. With duration
            // 0.5 and 0.8 s elapsed, loops is 1.6, so loop is 1 and u is 0.6; a yoyo item runs odd
            // loops backwards and uses 0.4.
            const double loops = item.elapsed / item.duration;
            const int loop = static_cast<int>(loops);
            float u = static_cast<float>(loops - loop);
            if (item.yoyo && (loop & 1)) u = 1.0f - u;
            const float e = item.curve ? _curve.Evaluate(u) : Engine::Ease::Evaluate(item.ease, u);
            switch (item.kind) {
                case 0:
                    item.vector = Engine::Vector3(3, 2, 0) * e;
                    break;
                case 1:
                    item.vector.y = 0.2f * e;
                    break;
                case 2:
                    item.vector = Engine::Vector3(1, 1, 1) + Engine::Vector3(0.1f, 0.1f, 0.1f) * e;
                    break;
                case 3: {
                    // A quaternion takes half the angle, so degrees are divided by 360 rather than
                    // 180. At e = 1 the turn is 30 degrees, half is 0.262 and the z and w parts
                    // are 0.259 and 0.966.
                    const double half = 30.0 * e * (3.14159265358979323846 / 360.0);
                    item.rotation = Engine::Quaternion(0, 0, static_cast<float>(std::sin(half)),
                                                       static_cast<float>(std::cos(half)));
                    break;
                }
                case 4: {
                    Engine::Vector3 p = Engine::Vector3(2, 0, 0) * e;
                    // Two hops per loop, each a parabola of height 1: e = 0.25 gives h = 0.5 and
                    // adds 1, while e = 0.5 gives h = 0 and adds nothing. The clamp is there
                    // because an ease such as OutBack goes past 1, which would begin a third hop.
                    const float hop = std::clamp(e, 0.0f, 1.0f) * 2.0f;
                    const float h = hop - std::floor(hop);
                    p.y += 4.0f * h * (1.0f - h);
                    item.vector = p;
                    break;
                }
                default:
                    item.vector.x = e;
                    ++_updates;
                    break;
            }
            // Counts one step per frame in which the loop number changed, even if a long frame
            // passed several loops.
            if (item.counts && loop != item.loop) ++_steps;
            item.loop = loop;
        }
        for (Guide& g : _guides) {
            const double before = g.elapsed;
            g.elapsed += dt;
            // Time since the delay ended within the current loop, negative while waiting. With
            // delay 0.2, length 1.0 and 1.5 s elapsed it is 0.5 - 0.2 = 0.3.
            const double at = std::fmod(g.elapsed, g.length) - g.delay;
            const double was = std::fmod(before, g.length) - g.delay;
            if (at < 0) continue;
            // The second test catches a frame long enough to go from one loop's play over the next
            // one's delay, where the previous time is not negative but later than the new one.
            if (was < 0 || was > at) ++_callbacks;  // the one at the start
            if (at <= 0.8) {
                // Four legs of 0.2 s, there and back twice. At exactly 0.8 the quotient is 4; the
                // limit keeps leg 3 with u = 1, which flips to 0 and ends the scale at 1. The
                // limit on back below does the same for the position.
                const int leg = std::min(3, static_cast<int>(at / 0.2));
                float u = static_cast<float>(at / 0.2 - leg);
                if (leg & 1) u = 1.0f - u;
                g.scale = Engine::Vector3(1, 1, 1) + Engine::Vector3(0.1f, 0.1f, 0.1f) * u;
                const int back = std::min(1, static_cast<int>(at / 0.4));
                float v = static_cast<float>(at / 0.4 - back);
                if (back) v = 1.0f - v;
                g.position.x = 0.1f * Engine::Ease::Evaluate(Engine::EEase::OutQuad, v);
            } else if (was <= 0.8) {
                ++_callbacks;  // the one at the end
            }
        }
        // Makes the stored results count as used, so the compiler has to keep the writes that are
        // being timed.
        benchmark::DoNotOptimize(_items.data());
        benchmark::DoNotOptimize(_guides.data());
    }

private:
    struct Item {
        double duration = 1, elapsed = 0;
        int kind = 0, loop = 0;
        Engine::EEase ease = Engine::EEase::Linear;
        bool yoyo = false, curve = false, counts = false;
        Engine::Vector3 vector;
        Engine::Quaternion rotation;
    };
    struct Guide {
        double delay = 0, length = 1, elapsed = 0;
        Engine::Vector3 scale, position;
    };
    std::vector<Item> _items;
    std::vector<Guide> _guides;
    Engine::AnimationCurve _curve;
    long _updates = 0, _steps = 0, _callbacks = 0;
};

// Ours and the bare loop in turns, frame by frame, so both see the same machine.
void BM_TweenPhaseAgainstBareLoop(benchmark::State& state) {
    Fresh();
    Engine::Testing::TweenWorkload workload;
    workload.Build();
    BareLoop bare;
    bare.Build();
    Engine::Headless::HeadlessPlatform::Step(5);
    Engine::FrameLoop::RemoveHook("tween");
    auto& registry = Engine::TweenDetail::TweenRegistry::Instance();
    double ours = 0, loop = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        for (int i = 0; i < FRAMES; ++i) {
            Engine::Headless::HeadlessPlatform::Step(1);
            Engine::Testing::AllocationCounter::Start();
            auto begin = std::chrono::steady_clock::now();
            registry.Update();
            auto end = std::chrono::steady_clock::now();
            allocations += Engine::Testing::AllocationCounter::Stop();
            ours += std::chrono::duration<double>(end - begin).count();
            begin = std::chrono::steady_clock::now();
            // Uses the delta time of the frame just stepped and runs after the allocation counter
            // has stopped, so allocs_per_frame covers the registry alone.
            bare.Update(Engine::Time::deltaTimeAsDouble());
            end = std::chrono::steady_clock::now();
            loop += std::chrono::duration<double>(end - begin).count();
        }
    }
    const double updates = static_cast<double>(state.iterations()) * FRAMES * TOP_LEVEL;
    // Dividing updates by TOP_LEVEL gives back the number of frames.
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / (updates / TOP_LEVEL);
    state.counters["ours_ns_per_tween"] = ours * 1e9 / updates;
    state.counters["bare_ns_per_tween"] = loop * 1e9 / updates;
    state.counters["ours_over_bare"] = loop > 0 ? ours / loop : 0.0;
    Engine::InstallTweens();
    Engine::ResetEngine();
}
BENCHMARK(BM_TweenPhaseAgainstBareLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
