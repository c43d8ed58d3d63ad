#pragma once

#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace Engine {

// HTML colour texts, as rich-text tags and data files write them.
struct ColorUtility {
    ColorUtility() = delete;

    // Reads "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" (hex digits in either case) or a colour
    // name ("red", "lime", "orange", ...; any case). Missing alpha is opaque. On failure
    // returns false and leaves `color` as it was, so a caller can preset a fallback.
    static bool TryParseHtmlString(std::string_view text, Color& color);
    // "RRGGBBAA" / "RRGGBB": upper-case hex, no '#', channels rounded to bytes.
    static std::string ToHtmlStringRGBA(const Color& color);
    static std::string ToHtmlStringRGB(const Color& color);
    // ASCII letters of `text` in any case against a lower-case `name`, as colour and tag names
    // are matched.
    static bool EqualsIgnoreCase(std::string_view text, std::string_view name);
};

}  // namespace Engine
