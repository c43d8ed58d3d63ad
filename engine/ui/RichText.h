#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace Engine {

// The look of a stretch of text after its rich-text tags.
struct RichStyle {
    int size = 14;
    bool bold = false;
    bool italic = false;
    Color color = Color::white;
    bool sizeTagged = false;  // set by a <size> tag, so best fit leaves it alone

    friend bool operator==(const RichStyle& a, const RichStyle& b) {
        return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.color == b.color &&
               a.sizeTagged == b.sizeTagged;
    }
};

struct RichGlyph {
    char32_t cp;
    uint16_t style;
};

struct RichText {
    std::vector<RichGlyph> glyphs;
    std::vector<RichStyle> styles;
};

// Splits text into characters with their styles. With `tags` on, <b>, <i>, <size=N>,
// <color=#rrggbb>, <color=#rrggbbaa>, <color=name> and their closing tags style the text between
// them; anything that is not such a tag (or closes a tag that is not open) is shown as written.
void ParseRichText(std::string_view text, const RichStyle& base, bool tags, RichText& out);

}  // namespace Engine
