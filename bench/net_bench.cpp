// 200 form POSTs to a loopback server with 8 in flight, driven by routines on the headless
// frame loop as the service client drives them. Reports requests per second and the main
// thread's time per frame while they run: wall time (a frame waits up to one step for the
// network) and CPU time (what the frame costs the main thread).
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/net/Net.h"
#include "engine/net/TestServer.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {

// Runs eight copies of one posting coroutine on a single component and steps the frame loop until
// the last has finished. The copies share the component's plain counters: running tells the
// stepping loop when to stop, while succeeded and failed give the totals. Each iteration makes a
// new component, sets its url before starting the coroutines that read it, times the frames, adds
// the counts to running sums and then destroys the component.
constexpr int REQUESTS = 200;
constexpr int IN_FLIGHT = 8;
constexpr int MAX_FRAMES = 100000;  // bound: stops a stuck run

// Counts the calling thread alone, so time spent blocked in a wait is left out; 2 s and
// 500,000,000 ns give 2.5.
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

class Poster : public Engine::Behaviour {
public:
    std::string url;
    int succeeded = 0;
    int failed = 0;
    int running = 0;

    Engine::Routine CPostLoop(int count) {
        // Raised before the first co_await because the stepping loop ends as soon as it reads
        // zero: the count must already be up when StartCoroutine returns.
        ++running;
        for (int i = 0; i < count; ++i) {
            Engine::WebForm form;
            form.AddField("package_name", "test.tovix.app");
            form.AddField("os", "android");
            form.AddField("language", "korean");
            form.AddField("version", "1.0.3");
            form.AddField("code", 13);
            auto req = Engine::WebRequest::Post(url, form);
            req->Send();
            // The copy waits here for its reply before building the next form, so each copy has at
            // most one request in flight.
            co_await req;
            if (req->result() == Engine::EWebResult::Success) {
                ++succeeded;
            } else {
                ++failed;
            }
        }
        --running;
    }
};

void BM_FormPosts200With8InFlight(benchmark::State& state) {
    Engine::Testing::TestServer server;
    server.SetDefaultReply(Engine::Testing::TestReply::Json(R"({"success":"true","data":"ok"})"));
    Engine::Headless::HeadlessPlatform::Install();
    Engine::ResetEngine();
    Engine::InstallNet();

    double wallTotal = 0, frameWall = 0, frameCpu = 0;
    int64_t frames = 0, requests = 0, failures = 0;
    for (auto _ : state) {
        auto* poster = Engine::GameObject::Create("poster")->AddComponent<Poster>();
        poster->url = server.Url("/rpc/mobile/advertise/show");
        const auto start = std::chrono::steady_clock::now();
        // 200 / 8 gives each coroutine 25 posts. The division drops any remainder, so REQUESTS
        // must stay a multiple of IN_FLIGHT for the full count to be sent.
        for (int i = 0; i < IN_FLIGHT; ++i) poster->StartCoroutine(poster->CPostLoop(REQUESTS / IN_FLIGHT));
        for (int f = 0; f < MAX_FRAMES && poster->running > 0; ++f) {
            const auto frameStart = std::chrono::steady_clock::now();
            const double cpuStart = ThreadCpuSeconds();
            Engine::Headless::HeadlessPlatform::Step(1);
            frameCpu += ThreadCpuSeconds() - cpuStart;
            frameWall += std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
            ++frames;
        }
        wallTotal += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Failed posts count as requests too, so requests_per_s has to be read together with the
        // failed counter.
        requests += poster->succeeded + poster->failed;
        failures += poster->failed;
        // The wall time is already taken, so this teardown frame stays out of the counters, though
        // not out of the benchmark's own time.
        Engine::Destroy(poster->gameObject());
        Engine::Headless::HeadlessPlatform::Step(1);
    }
    state.counters["requests_per_s"] = static_cast<double>(requests) / wallTotal;
    state.counters["frames_per_run"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["frame_wall_ms"] = 1e3 * frameWall / static_cast<double>(frames);
    state.counters["frame_cpu_us"] = 1e6 * frameCpu / static_cast<double>(frames);
    state.counters["failed"] = static_cast<double>(failures);
    Engine::ResetEngine();
}
BENCHMARK(BM_FormPosts200With8InFlight)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
