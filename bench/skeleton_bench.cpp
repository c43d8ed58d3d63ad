// A crowded scene: 40 skeletons of 30 bones, each playing two looping animations on two tracks,
// advanced, posed and notified in the skeleton phase of every frame; and how long their file, and
// one of 100,000 bones, take to load.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "engine/testing/AllocationCounter.h"

namespace {

constexpr int SKELETONS = 40;
constexpr int BONES = 30;

// A tree of 30 bones (each hangs off the one three before it), a slot per bone, a sway on track 0
// (rotate and translate, Bézier keys eased in and out as the editor makes them: time handles a
// quarter of the way from each key) and a breath on track 1 (scale, linear keys, an event).
std::string CrowdSkeleton() {
    std::string bones = R"({ "name": "b0" })", slots, skin, sway, breath;
    for (int i = 1; i < BONES; ++i) {
        const std::string n = "b" + std::to_string(i), parent = "b" + std::to_string(i < 3 ? 0 : i - 3);
        bones += R"(, { "name": ")" + n + R"(", "parent": ")" + parent + R"(", "x": 10, "y": 4, "rotation": 5 })";
    }
    for (int i = 0; i < BONES; ++i) {
        const std::string n = "b" + std::to_string(i), sep = i == 0 ? "" : ", ";
        slots += sep + R"({ "name": ")" + n + R"(", "bone": ")" + n + R"(", "attachment": "pic" })";
        skin += sep + "\"" + n + R"(": { "pic": { "width": 20, "height": 10 } })";
        sway += sep + "\"" + n + R"(": {
            "rotate": [ { "value": 0, "curve": [ 0.075, 0, 0.225, 15 ] }, { "time": 0.3, "value": 15, "curve": [ 0.375, 15, 0.525, -10 ] },
                        { "time": 0.6, "value": -10, "curve": [ 0.7, -10, 0.9, 0 ] }, { "time": 1 } ],
            "translate": [ { "curve": [ 0.125, 0, 0.375, 3, 0.125, 0, 0.375, -2 ] },
                           { "time": 0.5, "x": 3, "y": -2, "curve": [ 0.625, 3, 0.875, 0, 0.625, -2, 0.875, 0 ] }, { "time": 1 } ] })";
        breath += sep + "\"" + n + R"(": { "scale": [ { }, { "time": 0.35, "x": 1.1, "y": 0.95 }, { "time": 0.7 } ] })";
    }
    return R"({ "skeleton": { "spine": "4.1.24" }, "bones": [ )" + bones + " ], \"slots\": [ " + slots +
           R"( ], "skins": [ { "name": "default", "attachments": { )" + skin + R"( } } ],
           "events": { "puff": {} },
           "animations": { "sway": { "bones": { )" +
           sway + R"( } },
                           "breath": { "bones": { )" +
           breath + R"( }, "events": [ { "time": 0.35, "name": "puff" } ] } } })";
}

void BM_FrameOf40Skeletons(benchmark::State& state) {
    Engine::Headless::HeadlessPlatform::Install();
    Engine::ResetEngine();
    Engine::InstallSkeletons();
    const Engine::SkeletonLoadResult loaded = Engine::SkeletonJson::ReadText(CrowdSkeleton(), "crowd.json", 0.01f);
    if (!loaded) {
        state.SkipWithError(loaded.error.c_str());
        return;
    }
    for (int i = 0; i < SKELETONS; ++i) {
        auto* go = Engine::GameObject::Create("crowd");
        go->transform()->SetPosition(Engine::Vector3(static_cast<float>(i % 8), static_cast<float>(i / 8), 0));
        auto* sk = go->AddComponent<Engine::SkeletonAnimation>();
        sk->SetSkeletonData(loaded.data);
        sk->SetAnimation(0, "sway", true)->trackTime = 0.013 * i;  // out of step, as a crowd is
        sk->SetAnimation(1, "breath", true);
        sk->timeScale = 0.95f + 0.005f * static_cast<float>(i % 10);
    }
    Engine::Headless::HeadlessPlatform::Step(5);
    uint64_t allocations = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        Engine::Testing::AllocationCounter::Start();
        Engine::Headless::HeadlessPlatform::Step(1);
        allocations += Engine::Testing::AllocationCounter::Stop();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    Engine::ResetEngine();
}
BENCHMARK(BM_FrameOf40Skeletons)->Unit(benchmark::kMicrosecond);

// Reading the crowd's file: text to shared data, as a scene load does once per file.
void BM_LoadCrowdFile(benchmark::State& state) {
    const std::string text = CrowdSkeleton();
    for (auto _ : state) {
        const Engine::SkeletonLoadResult loaded = Engine::SkeletonJson::ReadText(text, "crowd.json", 0.01f);
        if (!loaded) state.SkipWithError(loaded.error.c_str());
        benchmark::DoNotOptimize(loaded.data.get());
    }
    state.counters["us_per_load"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadCrowdFile)->Unit(benchmark::kMicrosecond);

// A file of 100,000 bones in a chain of threes, a slot on each and an animation keying the last
// ones: every name is looked up while loading.
void BM_LoadHundredThousandBones(benchmark::State& state) {
    constexpr int COUNT = 100000;
    std::string text = R"({ "bones": [ { "name": "b0" })";
    for (int i = 1; i < COUNT; ++i)
        text += R"(, { "name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i < 3 ? 0 : i - 3) +
                R"(", "x": 1 })";
    text += R"( ], "slots": [ )";
    for (int i = 0; i < COUNT; ++i)
        text += std::string(i ? ", " : "") + R"({ "name": "s)" + std::to_string(i) + R"(", "bone": "b)" +
                std::to_string(i) + R"(" })";
    text += R"( ], "animations": { "a": { "bones": { )";
    for (int i = COUNT - 100; i < COUNT; ++i)
        text += std::string(i > COUNT - 100 ? ", " : "") + "\"b" + std::to_string(i) +
                R"(": { "rotate": [ { "value": 1 }, { "time": 1, "value": 2 } ] })";
    text += " } } } }";
    for (auto _ : state) {
        const Engine::SkeletonLoadResult loaded = Engine::SkeletonJson::ReadText(text, "big.json");
        if (!loaded) state.SkipWithError(loaded.error.c_str());
        benchmark::DoNotOptimize(loaded.data.get());
    }
}
BENCHMARK(BM_LoadHundredThousandBones)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
