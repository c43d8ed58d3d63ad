/*
 * Fills C#-style composite formats such as "{0,5:N2}" with typed arguments. FormatArgs scans the
 * text, ReadPlaceholder parses each brace group, and FormatValue picks the number style or falls
 * back to PlainText. Nothing here reports an error: a malformed group or an index without an
 * argument stays in the output as written, and an unknown pattern is ignored.
 */
#include "engine/core/Format.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/math/NumberText.h"

namespace Engine {

std::string ToString(float value) { return NumberText::Shortest(value); }

std::string ToString(double value) { return NumberText::Shortest(value); }

namespace FormatDetail {
namespace {

// Both limits are exclusive. They also keep readNumber from overflowing, as a value stays below
// the limit before it is multiplied by 10.
constexpr int MAX_INDEX = 1'000'000;
constexpr int MAX_ALIGNMENT = 1'000;
constexpr int DEFAULT_DECIMALS = 2;  // "N" and "F" without digits, as C# prints them

// `alignment` is the least width: positive pads on the left, negative on the right. `pattern` is a
// view into the format text and must not outlive it.
struct Placeholder {
    size_t end = 0;  // one past the closing brace
    int index = 0;
    int alignment = 0;
    std::string_view pattern;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads "{index[,alignment][:format]}" starting at the '{' at `start`.
std::optional<Placeholder> ReadPlaceholder(std::string_view text, size_t start) {
    Placeholder p;
    size_t i = start + 1;
    const auto skipSpaces = [&] {
        while (i < text.size() && text[i] == ' ') ++i;
    };
    // Fails without a digit at the current position and on reaching `limit`, so index 1000000
    // makes the whole group plain text.
    const auto readNumber = [&](int limit) -> std::optional<int> {
        if (i >= text.size() || !IsDigit(text[i])) return std::nullopt;
        int value = 0;
        while (i < text.size() && IsDigit(text[i])) {
            value = value * 10 + (text[i] - '0');
            if (value >= limit) return std::nullopt;
            ++i;
        }
        return value;
    };
    skipSpaces();
    const auto index = readNumber(MAX_INDEX);
    if (!index) return std::nullopt;
    p.index = *index;
    skipSpaces();
    if (i < text.size() && text[i] == ',') {
        ++i;
        skipSpaces();
        // "{0,-5}" gives alignment -5.
        const bool left = i < text.size() && text[i] == '-';
        if (left) ++i;
        const auto width = readNumber(MAX_ALIGNMENT);
        if (!width) return std::nullopt;
        p.alignment = left ? -*width : *width;
        skipSpaces();
    }
    if (i < text.size() && text[i] == ':') {
        // The pattern runs to the first closing brace and so cannot contain one; "{0:N2}" yields
        // "N2".
        const size_t close = text.find('}', i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        p.pattern = text.substr(i + 1, close - i - 1);
        i = close;
    }
    if (i >= text.size() || text[i] != '}') return std::nullopt;
    p.end = i + 1;
    return p;
}

std::string PlainText(const Arg& arg) {
    switch (arg.kind) {
        case Arg::EKind::Signed:
            return NumberText::Fixed(arg.i, 0);
        case Arg::EKind::Unsigned:
            return NumberText::Fixed(arg.u, 0);
        case Arg::EKind::Single:
            return NumberText::Shortest(arg.f);
        case Arg::EKind::Double:
            return NumberText::Shortest(arg.d);
        case Arg::EKind::Bool:
            return arg.b ? "True" : "False";
        case Arg::EKind::Char:
            return std::string(1, arg.c);
        case Arg::EKind::Text:
            return std::string(arg.text);
        case Arg::EKind::OwnedText:
            return arg.owned;
    }
    return {};
}

// "D3" -> ('D', 3); "N" -> ('N', -1). Anything else -> nullopt.
std::optional<std::pair<char, int>> ReadStandardPattern(std::string_view pattern) {
    // An empty pattern is no standard one, which sends a bare "{0}" to PlainText.
    if (pattern.empty()) return std::nullopt;
    char letter = pattern.front();
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter != 'D' && letter != 'N' && letter != 'F') return std::nullopt;
    const std::string_view digits = pattern.substr(1);
    // Two digits at most: "F10" is accepted, while "D100" counts as unknown and prints the plain
    // value.
    if (digits.size() > 2 || !std::all_of(digits.begin(), digits.end(), IsDigit)) return std::nullopt;
    // -1 keeps "N" apart from "N0": the first gets the default decimals, the second none.
    int precision = -1;
    if (!digits.empty()) {
        precision = 0;
        for (char c : digits) precision = precision * 10 + (c - '0');
    }
    return std::make_pair(letter, precision);
}

// A style that does not suit the argument is ignored: "D" applies to integers only, "N" and "F" to
// any number, and text, characters and bools print plainly.
std::string FormatValue(const Arg& arg, std::string_view pattern) {
    const auto standard = ReadStandardPattern(pattern);
    if (!standard) return PlainText(arg);
    const auto [letter, precision] = *standard;
    const bool isInteger = arg.kind == Arg::EKind::Signed || arg.kind == Arg::EKind::Unsigned;
    const bool isReal = arg.kind == Arg::EKind::Single || arg.kind == Arg::EKind::Double;
    if (letter == 'D') {
        if (!isInteger) return PlainText(arg);
        const int digits = std::max(precision, 0);
        return arg.kind == Arg::EKind::Signed ? NumberText::ZeroPadded(arg.i, digits)
                                              : NumberText::ZeroPadded(arg.u, digits);
    }
    if (!isInteger && !isReal) return PlainText(arg);
    const int decimals = precision < 0 ? DEFAULT_DECIMALS : precision;
    // "N" and "F" differ only in digit grouping.
    const bool grouped = letter == 'N';
    switch (arg.kind) {
        case Arg::EKind::Signed:
            return NumberText::Fixed(arg.i, decimals, grouped);
        case Arg::EKind::Unsigned:
            return NumberText::Fixed(arg.u, decimals, grouped);
        case Arg::EKind::Single:
            return NumberText::Fixed(static_cast<double>(arg.f), decimals, grouped);
        default:
            return NumberText::Fixed(arg.d, decimals, grouped);
    }
}

// Counts characters rather than bytes so that padding lines up: "é" takes two bytes in UTF-8 but
// counts as one.
size_t CodePoints(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // not a UTF-8 continuation byte
    }));
}

}  // namespace

// Every branch moves `i` forward, so the loop ends on any input. Values are appended to the output
// and not scanned again, so braces inside an argument stay as they are.
std::string FormatArgs(std::string_view format, std::span<const Arg> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '}') {
            out += '}';
            // "}}" and a lone "}" both print one brace.
            i += (i + 1 < format.size() && format[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            const size_t next = format.find_first_of("{}", i);
            const size_t stop = next == std::string_view::npos ? format.size() : next;
            out.append(format, i, stop - i);
            i = stop;
            continue;
        }
        // Tested before ReadPlaceholder, so "{{0}}" prints "{0}" instead of an argument.
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        const auto placeholder = ReadPlaceholder(format, i);
        // Only the brace is copied and scanning goes on right behind it. "{x}" thus comes out
        // unchanged, and in "{a{0}" the inner placeholder is still filled.
        if (!placeholder) {
            out += '{';
            ++i;
            continue;
        }
        if (static_cast<size_t>(placeholder->index) >= args.size()) {
            out.append(format, i, placeholder->end - i);
            i = placeholder->end;
            continue;
        }
        const std::string value = FormatValue(args[static_cast<size_t>(placeholder->index)], placeholder->pattern);
        const size_t width = static_cast<size_t>(std::abs(placeholder->alignment));
        const size_t length = CodePoints(value);
        // Compared first because the unsigned difference would wrap around for values longer than
        // the width, which are printed uncut. For "ab", width 5 leaves a pad of 3.
        const size_t pad = width > length ? width - length : 0;
        if (placeholder->alignment > 0) out.append(pad, ' ');
        out += value;
        if (placeholder->alignment < 0) out.append(pad, ' ');
        i = placeholder->end;
    }
    return out;
}

}  // namespace FormatDetail
}  // namespace Engine
