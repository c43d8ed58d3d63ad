// sheet_standin: the sound designers' spreadsheet script on loopback, for the sound-sheet tool.

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devtools/sheet_standin/SheetStandinOptions.h"
#include "devtools/sheet_standin/SheetStandinServer.h"

#ifndef SHEET_STANDIN_DEFAULT_DATA
// Used when the build defines no path of its own; being relative, it is found only from a matching
// working directory.
#define SHEET_STANDIN_DEFAULT_DATA "assets/sheet/sound_sheet.json"
#endif

// Exit codes: 0 after help or a normal end, 2 when the arguments, the data or the record file are
// unusable, 1 when the port cannot be bound or serving fails.
int main(int argc, char** argv) {
    using namespace SheetStandin;
    std::string error;
    const SheetStandinOptions options =
        ParseOptions(std::vector<std::string>(argv + 1, argv + argc), SHEET_STANDIN_DEFAULT_DATA, error);
    if (options.showHelp) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (!error.empty()) {
        std::fprintf(stderr, "sheet_standin: %s\nTry sheet_standin --help.\n", error.c_str());
        return 2;
    }
    std::optional<SheetDocument> document = SheetDocument::Load(options.dataPath, error);
    if (!document) {
        std::fprintf(stderr, "sheet_standin: %s\n", error.c_str());
        return 2;
    }

    // The end signals are taken synchronously by the main thread, never by a handler.
    signal(SIGPIPE, SIG_IGN);
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGTERM);
    sigaddset(&endSignals, SIGINT);
    // Threads inherit the mask of the thread that creates them, so this must come before any are
    // started. Otherwise a thread with the signal unblocked could take it, and its default action
    // would end the process without Stop().
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    SheetStandinServer server(std::move(*document), options.fault);
    std::ofstream record;
    std::mutex recordLock;  // requests are served on several threads
    if (!options.recordPath.empty()) {
        record.open(options.recordPath, std::ios::app);
        if (!record) {
            std::fprintf(stderr, "sheet_standin: cannot write %s\n", options.recordPath.c_str());
            return 2;
        }
        // Writes one JSON object per line and flushes it, so the file can be followed while the
        // program runs. A parameter sent twice keeps its last value. Bytes that are not valid
        // UTF-8 are replaced, since dump() would otherwise throw on them.
        server.OnRequest([&record, &recordLock](const SheetRequest& r) {
            Json query = Json::object();
            for (const auto& [key, value] : r.query) query[key] = value;
            std::lock_guard lock(recordLock);
            record << Json{{"method", r.method},
                           {"path", r.path},
                           {"query", query},
                           {"body", r.body},
                           {"contentType", r.contentType}}
                          .dump(-1, ' ', false, Json::error_handler_t::replace)
                   << std::endl;
        });
    }
    const int port = server.Bind(options.port);
    if (port <= 0) {
        std::fprintf(stderr, "sheet_standin: cannot listen on 127.0.0.1:%d\n", options.port);
        return 1;
    }
    // With port 0 this line is the only way for the caller to learn the real port. The flush is
    // needed because stdout is buffered when it goes to a pipe.
    std::printf("port %d\n", port);
    std::fflush(stdout);

    bool served = true;
    // Taken here because pthread_self() inside the lambda would name the listener thread.
    const pthread_t mainThread = pthread_self();
    std::thread listener([&] {
        served = server.Listen();
        // Serving ended by itself: wake the main thread's wait (the signal stays blocked).
        if (!served) pthread_kill(mainThread, SIGTERM);
    });
    int signal = 0;
    // Either signal, or the one the listener sends, ends the wait; a nonzero result is an error
    // and the wait starts again.
    while (sigwait(&endSignals, &signal) != 0) {
    }
    server.Stop();
    listener.join();
    // The listener thread writes this flag, so it is read only after the join.
    return served ? 0 : 1;
}
