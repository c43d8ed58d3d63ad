/*
 * Recognises one rich-text tag at a given position and tracks which tags are open while a text is
 * walked. ReadRichTag turns the characters into a RichTag, and RichTagNesting::Apply then counts
 * or stacks it. Both report what they don't accept, through kind None or false, so that the caller
 * can show it as plain text.
 */
#include "engine/math/RichTextTags.h"

#include <charconv>

#include "engine/math/ColorUtility.h"

namespace Engine {

namespace {

// Limits the distance from '<' to '>', so a stray '<' in a long text is not paired with a distant
// '>'.
constexpr size_t MAX_TAG_LENGTH = 64;

// Strips one pair of equal quotes. A lone quote or a mismatched pair stays as it is.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

// Trusts the caller that text[pos] is '<'. An unknown name such as <foo> still gets its length, 5,
// with kind None, so test kind and not length.
RichTag ReadRichTag(std::string_view text, size_t pos) {
    RichTag tag;
    const size_t end = text.find('>', pos + 1);
    if (end == std::string_view::npos || end - pos > MAX_TAG_LENGTH) return tag;
    std::string_view body = text.substr(pos + 1, end - pos - 1);
    // In "a < b <b>" the first '<' would reach the last '>'. Refusing a body with another '<'
    // leaves the real tag to be read from its own position.
    if (body.find('<') != std::string_view::npos || body.empty()) return tag;
    tag.length = end - pos + 1;
    if (body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
        if (ColorUtility::EqualsIgnoreCase(body, "b"))
            tag.kind = ERichTag::Bold;
        else if (ColorUtility::EqualsIgnoreCase(body, "i"))
            tag.kind = ERichTag::Italic;
        else if (ColorUtility::EqualsIgnoreCase(body, "size"))
            tag.kind = ERichTag::Size;
        else if (ColorUtility::EqualsIgnoreCase(body, "color"))
            tag.kind = ERichTag::Color;
        return tag;
    }
    const size_t eq = body.find('=');
    // Without '=' eq is npos, and substr then yields the whole body as the name.
    const std::string_view name = body.substr(0, eq);
    if (eq == std::string_view::npos) {
        if (ColorUtility::EqualsIgnoreCase(name, "b"))
            tag.kind = ERichTag::Bold;
        else if (ColorUtility::EqualsIgnoreCase(name, "i"))
            tag.kind = ERichTag::Italic;
        return tag;
    }
    const std::string_view value = Unquote(body.substr(eq + 1));
    if (ColorUtility::EqualsIgnoreCase(name, "size")) {
        float size = 0;
        auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
        // The number must fill the whole value, so "12px" is refused although from_chars reads the
        // 12.
        if (ec == std::errc() && ptr == value.data() + value.size() && size > 0) {
            tag.kind = ERichTag::Size;
            // Rounds to the nearest whole size: 12.5 becomes 13.
            tag.size = static_cast<int>(size + 0.5f);
        }
    } else if (ColorUtility::EqualsIgnoreCase(name, "color")) {
        Color c;
        if (ColorUtility::TryParseHtmlString(value, c)) {
            tag.kind = ERichTag::Color;
            tag.color = c;
        }
    }
    return tag;
}

namespace {
// A count or a stack of values: an opening tag adds, a closing one takes the last off; false for
// a closing tag with nothing open.
bool Nest(int& count, bool closing) {
    if (closing && count == 0) return false;
    count += closing ? -1 : 1;
    return true;
}
// A stack lets a closing tag bring back the outer value: after sizes 10 and 20, one close leaves
// 10 last. The value is ignored when closing.
template <class T>
bool Nest(std::vector<T>& open, bool closing, const T& value) {
    if (closing && open.empty()) return false;
    if (closing) {
        open.pop_back();
    } else {
        open.push_back(value);
    }
    return true;
}
}  // namespace

// Each kind nests on its own, so <b><i></b></i> closes both without complaint.
bool RichTagNesting::Apply(const RichTag& tag) {
    switch (tag.kind) {
        case ERichTag::None:
            return false;
        case ERichTag::Bold:
            return Nest(bold, tag.closing);
        case ERichTag::Italic:
            return Nest(italic, tag.closing);
        case ERichTag::Size:
            return Nest(sizes, tag.closing, tag.size);
        case ERichTag::Color:
            return Nest(colors, tag.closing, tag.color);
    }
    return false;
}

}  // namespace Engine
