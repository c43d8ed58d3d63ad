/*
 * Sends each log line to an optional file and to the terminal streams. Install closes the previous
 * output, stores the settings, opens the file and registers a sink; from then on Write puts the
 * text unchanged into the file and passes it through ForTerminal for the screen. The settings, the
 * file handle and the colour choices live in one static Output. ForTerminal keeps nothing between
 * calls, so an unclosed tag cannot colour the next line.
 */
#include "engine/core/LogOutput.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/math/RichTextTags.h"

namespace Engine {

namespace {

struct Output {
    LogOutputSettings settings;
    std::FILE* file = nullptr;
    // Decided once in Install, separately for each stream, since one may be redirected while the
    // other is a terminal.
    bool outColours = false;
    bool errColours = false;
};

Output& O() {
    static Output o;
    return o;
}

bool Colours(const LogOutputSettings& s, std::FILE* stream) {
    switch (s.colours) {
        case LogOutputSettings::EColours::Always:
            return true;
        case LogOutputSettings::EColours::Never:
            return false;
        case LogOutputSettings::EColours::WhereATerminal:
            break;
    }
    return isatty(fileno(stream)) != 0;
}

// Rounds instead of truncating, so a channel of 0.5 gives 127.5 and then 128; values outside 0 to
// 1 are clamped first.
int Byte(float channel) { return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

// The terminal's style for the tags open at this point, from a clean start.
std::string Style(const RichTagNesting& open) {
    // Starting with a reset makes each style complete in itself, so closing a tag needs no undo
    // code: bold with red gives "\x1b[0;1;38;2;255;0;0m". Of nested colours only the innermost
    // counts.
    std::string sgr = "\x1b[0";
    if (open.bold > 0) sgr += ";1";
    if (open.italic > 0) sgr += ";3";
    if (!open.colors.empty()) {
        const Color& c = open.colors.back();
        sgr += ";38;2;" + std::to_string(Byte(c.r)) + ";" + std::to_string(Byte(c.g)) + ";" + std::to_string(Byte(c.b));
    }
    return sgr + "m";
}

// What each kind of line starts with, and that start's look on a terminal.
struct Kind {
    const char* prefix;
    const char* style;
};
// Indexed by the numeric value of ELogType, so the entries must keep the enum's order.
constexpr Kind KINDS[] = {{"", ""}, {"Warning: ", "\x1b[1;33m"}, {"Error: ", "\x1b[1;31m"}};
const Kind& KindOf(ELogType type) { return KINDS[static_cast<int>(type)]; }

void Write(ELogType type, std::string_view text) {
    Output& o = O();
    const char* prefix = KindOf(type).prefix;
    if (o.file) {
        // The view need not end in a null, hence the explicit length. Flushing each line keeps the
        // file current even if the program dies right after.
        std::fprintf(o.file, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
        std::fflush(o.file);
    }
    // Comes after the file write, so plain lines hidden from the terminal are still kept.
    if (type == ELogType::Log && !o.settings.verbose) return;
    std::FILE* stream = type == ELogType::Log ? o.settings.out : o.settings.err;
    const bool colours = type == ELogType::Log ? o.outColours : o.errColours;
    const std::string shown = LogOutput::ForTerminal(text, colours);
    if (colours && *prefix) {
        std::fprintf(stream, "%s%s\x1b[0m%s\n", KindOf(type).style, prefix, shown.c_str());
    } else {
        std::fprintf(stream, "%s%s\n", prefix, shown.c_str());
    }
    std::fflush(stream);
}

}  // namespace

std::string LogOutput::ForTerminal(std::string_view text, bool colours) {
    std::string out;
    out.reserve(text.size());
    RichTagNesting open;
    // Escapes only where the look changes: a size tag changes nothing here.
    const std::string plain = Style(open);
    std::string shownStyle = plain;
    for (size_t pos = 0; pos < text.size();) {
        const char c = text[pos];
        if (c == '<') {
            const RichTag tag = ReadRichTag(text, pos);
            // A tag that is not accepted falls through and its '<' is printed as ordinary text, as
            // with a "</b>" when no bold is open.
            if (open.Apply(tag)) {
                if (std::string style = Style(open); colours && style != shownStyle) {
                    out += style;
                    shownStyle = std::move(style);
                }
                pos += tag.length;
                continue;
            }
        }
        // As a signed char, UTF-8 bytes from 0x80 up would be negative and pass for control
        // characters.
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\n' && c != '\t') || u == 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else {
            out += c;
        }
        ++pos;
    }
    if (shownStyle != plain) out += plain;
    return out;
}

void LogOutput::Install(const LogOutputSettings& settings) {
    // Allows a second Install: the earlier file is closed before its handle is overwritten.
    Close();
    Output& o = O();
    o.settings = settings;
    o.outColours = Colours(settings, settings.out);
    o.errColours = Colours(settings, settings.err);
    std::string failure;
    if (!settings.filePath.empty()) {
        const std::filesystem::path path(settings.filePath);
        std::error_code ec;
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
        o.file = std::fopen(settings.filePath.c_str(), "w");
        // Read at once, before another call can change errno. A folder that could not be created
        // also shows up here, as a failed open.
        if (!o.file) failure = std::strerror(errno);
    }
    Debug::SetSink([](ELogType type, std::string_view text) { Write(type, text); });
    // Logged only after the sink is set, so the warning takes the new route to the terminal.
    if (!failure.empty()) Debug::LogWarning("Could not keep the log in " + settings.filePath + ": " + failure);
}

void LogOutput::Close() {
    Output& o = O();
    if (o.file) std::fclose(o.file);
    // Cleared so that a repeated Close does not close the same handle twice.
    o.file = nullptr;
    Debug::SetSink(nullptr);
}

}  // namespace Engine
