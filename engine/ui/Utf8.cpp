/*
 * Converts between UTF-8 bytes and code points and measures text in code points or UTF-16 units.
 * The reading functions all step through the text with Next, so they agree on where a character
 * ends and how broken bytes count. Next moves forward by at least one byte on every path, which is
 * what ends their loops.
 */
#include "engine/ui/Utf8.h"

namespace Engine::Utf8 {

namespace {
constexpr char32_t REPLACEMENT = 0xFFFD;
bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

// `pos` must be less than the text's size, since the first byte is read unchecked; callers test
// this in their loops.
char32_t Next(std::string_view text, size_t& pos) {
    const auto c0 = static_cast<unsigned char>(text[pos]);
    size_t extra = 0;
    char32_t cp = 0;
    if (c0 < 0x80) {
        ++pos;
        return c0;
    } else if ((c0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = c0 & 0x1F;
    } else if ((c0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = c0 & 0x0F;
    } else if ((c0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = c0 & 0x07;
    } else {
        ++pos;
        return REPLACEMENT;
    }
    // A three-byte lead at position 0 of a two-byte text gives 0 + 2 >= 2, so it is refused before
    // the loop below reads past the end.
    if (pos + extra >= text.size()) {  // cut short at the end
        ++pos;
        return REPLACEMENT;
    }
    for (size_t i = 1; i <= extra; ++i) {
        const auto c = static_cast<unsigned char>(text[pos + i]);
        if (!Continuation(c)) {
            // Skips only the lead byte, so the byte that broke the sequence is read afresh and a
            // valid character there is kept.
            ++pos;
            return REPLACEMENT;
        }
        // Each continuation byte adds six bits: C3 A9 starts as 3, then 3 * 64 + 41 = 233, U+00E9.
        cp = (cp << 6) | (c & 0x3F);
    }
    pos += extra + 1;
    return cp;
}

std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) out.push_back(Next(text, pos));
    return out;
}

void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) Append(out, cp);
    return out;
}

size_t Length(std::string_view text) {
    size_t n = 0;
    for (size_t pos = 0; pos < text.size(); ++n) Next(text, pos);
    return n;
}

size_t Utf16Units(char32_t cp) { return cp > 0xFFFF ? 2 : 1; }

size_t Utf16Length(std::string_view text) {
    size_t n = 0;
    for (size_t pos = 0; pos < text.size();) n += Utf16Units(Next(text, pos));
    return n;
}

size_t ByteOffset(std::string_view text, size_t index) {
    size_t pos = 0;
    for (size_t i = 0; i < index && pos < text.size(); ++i) Next(text, pos);
    return pos;
}

// With "a", U+1F600 and a limit of 2, "a" uses 1 and the next would make 3, so only "a" is
// returned.
std::string_view PrefixWithinUtf16(std::string_view text, size_t units) {
    size_t pos = 0;
    size_t used = 0;
    while (pos < text.size()) {
        size_t next = pos;
        const size_t u = Utf16Units(Next(text, next));
        if (used + u > units) break;
        used += u;
        pos = next;
    }
    return text.substr(0, pos);
}

}  // namespace Engine::Utf8
