#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"

namespace Engine {

// Where a program's log goes. The log file keeps every line exactly as logged. The terminal
// shows the warnings and errors (every line when verbose), with the rich-text tags drawn in the
// terminal's colours where the stream is a terminal and left out where it is not (a pipe, a
// file).
struct LogOutputSettings {
    bool verbose = false;
    // The whole log; empty: none.
    std::string filePath;
    // Plain lines go to `out`, warnings and errors to `err`.
    std::FILE* out = stdout;
    std::FILE* err = stderr;
    enum class EColours { WhereATerminal, Always, Never } colours = EColours::WhereATerminal;
};

class LogOutput {
public:
    // Sends the log there from now on. A log file that cannot be written is said on the terminal;
    // the terminal still gets its lines.
    static void Install(const LogOutputSettings& settings);
    // Closes the file; the log goes back to the default sink.
    static void Close();

    // A log text as a terminal shows it: tags as colour, bold and italic escapes (or left out
    // without colours), and control characters other than line breaks and tabs written as \xNN,
    // so a text from outside cannot drive the terminal.
    static std::string ForTerminal(std::string_view text, bool colours);
};

}  // namespace Engine
