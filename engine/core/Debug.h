#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class ELogType { Log, Warning, Error };

// The engine's log. Texts are written exactly as given (UTF-8, rich-text colour marks kept).
class Debug {
public:
    using Sink = std::function<void(ELogType, std::string_view)>;

    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);

    // Replaces where log lines go; an empty sink restores the default (stdout / stderr).
    static void SetSink(Sink sink);
    // Puts `sink` in place and gives back the one it replaces (empty for the default).
    static Sink SwapSink(Sink sink);
    static void Write(ELogType type, std::string_view text);
};

}  // namespace Engine
