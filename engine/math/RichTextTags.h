#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace Engine {

// The rich-text tags of our texts and log lines: <b>, <i>, <size=N>, <color=#rrggbb>,
// <color=#rrggbbaa>, <color=name> and their closing tags. Texts draw them as styles; the
// terminal as its colours.
enum class ERichTag { None, Bold, Italic, Size, Color };

struct RichTag {
    ERichTag kind = ERichTag::None;
    bool closing = false;
    int size = 0;
    Color color;
    size_t length = 0;  // bytes, brackets included
};

// The tag starting at text[pos] == '<'; kind None when it is not one we know.
RichTag ReadRichTag(std::string_view text, size_t pos);

// The tags open at a point of a text.
struct RichTagNesting {
    int bold = 0;
    int italic = 0;
    std::vector<int> sizes;
    std::vector<Color> colors;

    // Opens or closes `tag`; false when it is no tag, or closes one that is not open: then it is
    // shown as written.
    bool Apply(const RichTag& tag);
};

}  // namespace Engine
