/*
 * Translates between colours and their HTML texts. Parsing branches on a leading '#': with it the
 * rest must be hex digits, without it the whole text must match an entry of the name table. Both
 * branches produce a Color32 that converts to float channels on assignment, and writing goes the
 * other way through the rounding Color32 constructor.
 */
#include "engine/math/ColorUtility.h"

#include <array>
#include <cstdint>
#include <optional>

namespace Engine {
namespace {

// Names must be lower case, because EqualsIgnoreCase folds only the text it is given.
struct NamedColor {
    std::string_view name;
    Color32 value;
};

// The names rich text and designers use; values are the HTML ones.
constexpr NamedColor NAMED_COLORS[] = {
    {"red", {255, 0, 0, 255}},       {"cyan", {0, 255, 255, 255}},        {"blue", {0, 0, 255, 255}},
    {"darkblue", {0, 0, 160, 255}},  {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
    {"yellow", {255, 255, 0, 255}},  {"lime", {0, 255, 0, 255}},          {"fuchsia", {255, 0, 255, 255}},
    {"white", {255, 255, 255, 255}}, {"silver", {192, 192, 192, 255}},    {"grey", {128, 128, 128, 255}},
    {"gray", {128, 128, 128, 255}},  {"black", {0, 0, 0, 255}},           {"orange", {255, 165, 0, 255}},
    {"brown", {165, 42, 42, 255}},   {"maroon", {128, 0, 0, 255}},        {"green", {0, 128, 0, 255}},
    {"olive", {128, 128, 0, 255}},   {"navy", {0, 0, 128, 255}},          {"teal", {0, 128, 128, 255}},
    {"aqua", {0, 255, 255, 255}},    {"magenta", {255, 0, 255, 255}},
};

// Returns an empty optional for other characters, so a valid digit 0 stays distinct from a
// failure.
std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

std::optional<Color32> ParseHex(std::string_view hex) {
    const size_t n = hex.size();
    // Takes the digits without '#'. Only these lengths fill whole channels, and the check keeps
    // the indexing below within the text.
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    const bool shortForm = n <= 4;
    // Alpha starts at 255 and is overwritten only when a fourth channel is present.
    std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
    const size_t count = shortForm ? n : n / 2;
    for (size_t i = 0; i < count; ++i) {
        if (shortForm) {
            const auto d = HexDigit(hex[i]);
            if (!d) return std::nullopt;
            // 17 is 16 + 1, so the digit lands in both halves of the byte: 8 gives 136, which is
            // 0x88.
            channels[i] = static_cast<std::uint8_t>(*d * 17);  // "f" means "ff"
        } else {
            const auto high = HexDigit(hex[2 * i]);
            const auto low = HexDigit(hex[2 * i + 1]);
            if (!high || !low) return std::nullopt;
            // "80" gives 8 * 16 + 0 = 128.
            channels[i] = static_cast<std::uint8_t>(*high * 16 + *low);
        }
    }
    return Color32(channels[0], channels[1], channels[2], channels[3]);
}

void AppendHex(std::string& out, std::uint8_t value) {
    constexpr char DIGITS[] = "0123456789ABCDEF";
    // High half first: 171 is 10 * 16 + 11 and gives "AB".
    out += DIGITS[value >> 4];
    out += DIGITS[value & 0x0F];
}

}  // namespace

bool ColorUtility::EqualsIgnoreCase(std::string_view text, std::string_view name) {
    // Without equal lengths a prefix could match, or name[i] could run past its end.
    if (text.size() != name.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != name[i]) return false;
    }
    return true;
}

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& color) {
    if (!text.empty() && text.front() == '#') {
        const auto parsed = ParseHex(text.substr(1));
        if (!parsed) return false;
        // Assigned only after every digit has parsed, so a failure halfway leaves the caller's
        // colour untouched.
        color = *parsed;
        return true;
    }
    for (const NamedColor& named : NAMED_COLORS) {
        if (EqualsIgnoreCase(text, named.name)) {
            color = named.value;
            return true;
        }
    }
    return false;
}

std::string ColorUtility::ToHtmlStringRGBA(const Color& color) {
    const Color32 c(color);
    std::string out;
    AppendHex(out, c.r);
    AppendHex(out, c.g);
    AppendHex(out, c.b);
    AppendHex(out, c.a);
    return out;
}

// The first six characters are the three colour channels; cutting there drops alpha.
std::string ColorUtility::ToHtmlStringRGB(const Color& color) { return ToHtmlStringRGBA(color).substr(0, 6); }

}  // namespace Engine
