/*
 * Registers the options shared by the kinds of run and turns their text into CoreSettings. A
 * handler that checks its value parses into locals first, then either fills `error` and returns
 * false with the settings untouched, or stores the value and returns true. RunGame and its helpers
 * read a negative `seconds` or `wallClockMs` as not given, so negative numbers are refused here.
 */
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/Options.h"

namespace App {

namespace {
// stod throws when the text starts with no number or the value does not fit a double, and both
// become false. It also stops at the first character it cannot use, so "12s" gives `used` 2
// against a size of 3 and is refused, with `out` already set to 12. Words such as "nan" and "inf"
// do parse, which leaves the range to the caller.
bool ParseNumber(const std::string& value, double& out) {
    try {
        size_t used = 0;
        out = std::stod(value, &used);
        return used == value.size();
    } catch (...) {
        return false;
    }
}
}  // namespace

void AddCoreOptions(OptionParser& parser, CoreSettings& s) {
    parser.AddFlag("--help", "show this help", [&s] { s.help = true; });
    parser.AddFlag("--headless", "run without a window on the virtual clock", [&s] { s.headless = true; });
    parser.AddValue("--seconds", "N",
                    "headless: run N virtual seconds, then exit (else a minute past the last --input line)",
                    [&s](const std::string& v, std::string& error) {
                        // NaN fails the range test too.
                        double seconds = 0;
                        // The negated form matters: rewritten as `seconds < 0 || seconds >
                        // MAX_SECONDS`, the test would let NaN through.
                        if (!ParseNumber(v, seconds) || !(seconds >= 0 && seconds <= CoreSettings::MAX_SECONDS)) {
                            error = "expected a number of seconds from 0 to " +
                                    std::to_string(static_cast<int>(CoreSettings::MAX_SECONDS)) + ", got \"" + v + "\"";
                            return false;
                        }
                        s.seconds = seconds;
                        return true;
                    });
    parser.AddValue("--scene", "NAME", "first scene to load", NonEmpty(s.scene, "expected a scene name"));
    parser.AddValue("--input", "FILE", "headless: replay timed pointer events (SECONDS press|move|release X Y)",
                    [&s](const std::string& v, std::string& error) {
                        std::error_code ec;
                        // With an error_code is_directory does not throw, and a missing path
                        // counts as no folder. Such a path is accepted here and fails later, when
                        // LoadInputScript loads it.
                        if (v.empty() || std::filesystem::is_directory(v, ec)) {
                            error = v.empty() ? "expected a file" : "expected a file, \"" + v + "\" is a folder";
                            return false;
                        }
                        s.inputScript = v;
                        return true;
                    });
    parser.AddValue("--size", "WxH", "screen size in pixels (default 1280x720)",
                    [&s](const std::string& v, std::string& error) {
                        int w = 0, h = 0;
                        char x = 0;
                        // A result of 3 means both numbers and the character between them were
                        // read; "1280x" gives 2. %d accepts a sign, so "-5x720" gets as far as the
                        // test of `w`.
                        if (std::sscanf(v.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w <= 0 ||
                            h <= 0) {
                            error = "expected WIDTHxHEIGHT, e.g. 1280x720";
                            return false;
                        }
                        s.width = w;
                        s.height = h;
                        return true;
                    });
    parser.AddValue("--wall-clock", "MS",
                    "headless: the device clock starts at this Unix time in ms and runs with the virtual clock",
                    [&s](const std::string& v, std::string& error) {
                        int64_t ms = 0;
                        // from_chars leaves `end` at the first character it did not use: "12ms"
                        // stops after the 12 and is refused. A number too large for int64_t is
                        // reported through `ec`, and an empty value is an error too.
                        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), ms);
                        if (ec != std::errc() || end != v.data() + v.size() || ms < 0) {
                            error = "expected a whole number of milliseconds >= 0";
                            return false;
                        }
                        s.wallClockMs = ms;
                        return true;
                    });
}

}  // namespace App
