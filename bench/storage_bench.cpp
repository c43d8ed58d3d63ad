// Committing one frame's stored-settings writes: the end-of-frame cost a busy frame pays.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"

namespace {

// Times batches of integer settings, each written in a loop and then committed by one Save, with 2
// and with 100 writes per batch. The sets are timed along with the save. The database sits in a
// temporary directory named after the process and removed before and after the run.
void BM_CommitFrameOfWrites(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("storage-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    Engine::Headless::HeadlessPlatform::Install();
    Engine::ResetEngine();
    Engine::InstallStorage((dir / "settings.db").string());
    const int writes = static_cast<int>(state.range(0));
    int round = 0;
    for (auto _ : state) {
        ++round;
        // The round number changes the value each time, so no batch repeats what is already
        // stored.
        for (int i = 0; i < writes; ++i) Engine::PlayerPrefs::SetInt("sticker_attach_info_" + std::to_string(i), round);
        Engine::PlayerPrefs::Save();
    }
    state.counters["writes"] = writes;
    Engine::ResetEngine();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CommitFrameOfWrites)->Arg(2)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
