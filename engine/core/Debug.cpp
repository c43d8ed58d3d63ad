/*
 * Sends each log line to one process-wide sink, or to the standard streams while that sink is
 * empty.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <utility>

namespace Engine {

namespace {
Debug::Sink& CurrentSink() {
    static Debug::Sink sink;
    return sink;
}

void DefaultSink(ELogType type, std::string_view text) {
    switch (type) {
        case ELogType::Log:
            // A string_view need not end in a zero byte, so its length is passed along.
            std::fprintf(stdout, "%.*s\n", static_cast<int>(text.size()), text.data());
            // Flushed at once, so that buffered lines do not show up after later warnings on
            // stderr.
            std::fflush(stdout);
            break;
        case ELogType::Warning:
            std::fprintf(stderr, "Warning: %.*s\n", static_cast<int>(text.size()), text.data());
            break;
        case ELogType::Error:
            std::fprintf(stderr, "Error: %.*s\n", static_cast<int>(text.size()), text.data());
            break;
    }
}
}  // namespace

void Debug::Log(std::string_view text) { Write(ELogType::Log, text); }
void Debug::LogWarning(std::string_view text) { Write(ELogType::Warning, text); }
void Debug::LogError(std::string_view text) { Write(ELogType::Error, text); }

void Debug::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

Debug::Sink Debug::SwapSink(Sink sink) {
    // After the swap the parameter holds the previous sink, which a caller can put back later.
    std::swap(CurrentSink(), sink);
    return sink;
}

void Debug::Write(ELogType type, std::string_view text) {
    auto& sink = CurrentSink();
    // Calling an empty std::function would throw.
    if (sink) {
        sink(type, text);
    } else {
        DefaultSink(type, text);
    }
}

}  // namespace Engine
