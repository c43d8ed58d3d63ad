// service_standin: the maker's web service on loopback, for tests and desktop runs of the game.

#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "devtools/service_standin/CannedReplies.h"
#include "devtools/service_standin/RequestRecorder.h"
#include "devtools/service_standin/StandinOptions.h"
#include "devtools/service_standin/StandinServer.h"

#ifndef SERVICE_STANDIN_DEFAULT_DATA_DIR
#define SERVICE_STANDIN_DEFAULT_DATA_DIR "assets/service"
#endif

namespace {

using namespace ServiceStandin;

// Blocks until SIGTERM or SIGINT arrives or the deadline passes. The signals are blocked in every
// thread and taken here synchronously, so ending needs nothing that is unsafe in a signal handler.
void WaitForEnd(const sigset_t& endSignals, std::optional<double> exitAfterSeconds) {
    if (!exitAfterSeconds) {
        int signal = 0;
        while (sigwait(&endSignals, &signal) != 0) {
        }
        return;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(*exitAfterSeconds);
    while (true) {
        auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return;
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        timespec wait{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        if (sigtimedwait(&endSignals, nullptr, &wait) >= 0) return;
        if (errno == EAGAIN) return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    OptionsResult parsed = ParseStandinOptions(args, SERVICE_STANDIN_DEFAULT_DATA_DIR);
    if (parsed.showHelp) {
        std::fputs(StandinHelpText().c_str(), stdout);
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "service_standin: %s\nTry service_standin --help.\n", parsed.error.c_str());
        return 2;
    }
    const StandinOptions& options = parsed.options;

    // A client that hangs up mid-reply must not end the stand-in.
    signal(SIGPIPE, SIG_IGN);
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGTERM);
    sigaddset(&endSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    std::string error;
    std::optional<CannedReplies> replies = CannedReplies::Load(options, error);
    if (!replies) {
        std::fprintf(stderr, "service_standin: %s\n", error.c_str());
        return 2;
    }
    std::unique_ptr<RequestRecorder> recorder;
    if (!options.recordPath.empty()) {
        recorder = RequestRecorder::Open(options.recordPath, error);
        if (!recorder) {
            std::fprintf(stderr, "service_standin: %s\n", error.c_str());
            return 2;
        }
    }

    StandinServer server(options, *replies, recorder.get());
    int port = server.Bind();
    if (port <= 0) {
        std::fprintf(stderr, "service_standin: cannot listen on 127.0.0.1:%d\n", options.port);
        return 1;
    }
    std::printf("port %d\n", port);
    std::fflush(stdout);

    std::thread lifetime([&] {
        WaitForEnd(endSignals, options.exitAfterSeconds);
        server.Stop();
    });
    bool served = server.Listen();
    if (!served) {
        // Wake the waiting thread so it can finish; the signal stays blocked, so it only ends the wait.
        pthread_kill(lifetime.native_handle(), SIGTERM);
    }
    lifetime.join();
    return served ? 0 : 1;
}
