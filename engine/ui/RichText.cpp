/*
 * Turns marked-up text into glyphs that refer to a shared list of styles by index. One pass reads
 * either a tag, which changes the nesting and the current style, or a character, which is stored
 * with the current index. The output is cleared first, so one object can be reused, and style 0 is
 * the base style.
 */
#include "engine/ui/RichText.h"

#include <string>

#include "engine/math/RichTextTags.h"
#include "engine/ui/Utf8.h"

namespace Engine {

void ParseRichText(std::string_view text, const RichStyle& base, bool tags, RichText& out) {
    out.glyphs.clear();
    out.styles.clear();
    out.styles.push_back(base);
    RichTagNesting nesting;
    RichStyle current = base;
    uint16_t currentIndex = 0;

    // Builds the style afresh from the base and the open tags, so closing a tag restores what
    // surrounded it. An equal style already listed is reused.
    auto restyle = [&] {
        RichStyle s = base;
        s.bold = base.bold || nesting.bold > 0;
        s.italic = base.italic || nesting.italic > 0;
        if (!nesting.sizes.empty()) {
            s.size = nesting.sizes.back();
            s.sizeTagged = true;
        }
        // A tagged colour replaces the text's colour but still fades with it.
        if (const auto& colors = nesting.colors; !colors.empty())
            s.color = Color(colors.back().r, colors.back().g, colors.back().b, colors.back().a * base.color.a);
        if (s == current) return;
        current = s;
        for (size_t i = 0; i < out.styles.size(); ++i) {
            if (out.styles[i] == s) {
                currentIndex = static_cast<uint16_t>(i);
                return;
            }
        }
        out.styles.push_back(s);
        currentIndex = static_cast<uint16_t>(out.styles.size() - 1);
    };

    for (size_t pos = 0; pos < text.size();) {
        if (tags && text[pos] == '<') {
            const RichTag tag = ReadRichTag(text, pos);
            // A tag that is not accepted falls through, and its '<' is read as an ordinary
            // character.
            if (nesting.Apply(tag)) {
                restyle();
                pos += tag.length;
                continue;
            }
        }
        const char32_t cp = Utf8::Next(text, pos);
        // Dropped so that a Windows line ending yields one line break glyph.
        if (cp == '\r') continue;
        out.glyphs.push_back({cp, currentIndex});
    }
}

}  // namespace Engine
