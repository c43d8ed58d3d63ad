// One frame of a scene of 2,000 objects with one per-frame behaviour each, and object creation
// and destruction.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/testing/AllocationCounter.h"

namespace {

// Measures what a frame and an object's life cost when the objects carry a small behaviour that
// turns its transform one degree per update. Each of the three benchmarks starts from Fresh, which
// installs the headless platform and then resets the engine, and ends with another reset so that
// its scene does not carry over into the next. Frames pass only where a benchmark calls Step.
class Spinner : public Engine::Behaviour {
public:
    float angle = 0;
    void Update() override {
        angle += 1.0f;
        transform()->SetLocalEulerAngles(Engine::Vector3(0, 0, angle));
    }
};

void Fresh() {
    Engine::Headless::HeadlessPlatform::Install();
    Engine::ResetEngine();
}

void BM_FrameOf2000Behaviours(benchmark::State& state) {
    Fresh();
    for (int i = 0; i < 2000; ++i) Engine::GameObject::Create("o")->AddComponent<Spinner>();
    // Five untimed frames let the new objects get through their first-frame work, so the loop
    // measures a settled scene.
    Engine::Headless::HeadlessPlatform::Step(5);
    uint64_t allocations = 0;
    for (auto _ : state) {
        Engine::Testing::AllocationCounter::Start();
        Engine::Headless::HeadlessPlatform::Step(1);
        allocations += Engine::Testing::AllocationCounter::Stop();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    Engine::ResetEngine();
}
BENCHMARK(BM_FrameOf2000Behaviours)->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroyObject(benchmark::State& state) {
    Fresh();
    int n = 0;
    for (auto _ : state) {
        auto* go = Engine::GameObject::Create("o");
        go->AddComponent<Spinner>();
        Engine::Destroy(go);
        // One step per 256 objects spreads the cost of a frame thinly over the creations and keeps
        // the backlog of destroyed objects from growing with the iteration count.
        if (++n % 256 == 0) Engine::Headless::HeadlessPlatform::Step(1);  // frees the destroyed
    }
    Engine::ResetEngine();
}
BENCHMARK(BM_CreateAndDestroyObject)->Unit(benchmark::kNanosecond);

void BM_CreateChildren(benchmark::State& state) {
    Fresh();
    for (auto _ : state) {
        auto* root = Engine::GameObject::Create("root");
        for (int i = 0; i < 100; ++i) Engine::GameObject::Create("c", root->transform())->AddComponent<Spinner>();
        Engine::Destroy(root);
        Engine::Headless::HeadlessPlatform::Step(1);
    }
    // Counts the children only: 10 iterations report 1,000 items, although 1,010 objects were
    // made.
    state.SetItemsProcessed(state.iterations() * 100);
    Engine::ResetEngine();
}
BENCHMARK(BM_CreateChildren)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
