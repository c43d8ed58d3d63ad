#include "engine/ui/RichText.h"

#include <charconv>
#include <string>

#include "engine/math/ColorUtility.h"
#include "engine/ui/Utf8.h"

namespace Engine {

namespace {

constexpr size_t MAX_TAG_LENGTH = 64;

enum class ETag { None, Bold, Italic, Size, Color };

struct Tag {
    ETag kind = ETag::None;
    bool closing = false;
    int size = 0;
    Color color;
    size_t length = 0;  // bytes, brackets included
};

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Reads a tag starting at text[pos] == '<'; kind None when it is not one we know.
Tag ReadTag(std::string_view text, size_t pos) {
    Tag tag;
    const size_t end = text.find('>', pos + 1);
    if (end == std::string_view::npos || end - pos > MAX_TAG_LENGTH) return tag;
    std::string_view body = text.substr(pos + 1, end - pos - 1);
    if (body.find('<') != std::string_view::npos || body.empty()) return tag;
    tag.length = end - pos + 1;
    if (body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
        if (ColorUtility::EqualsIgnoreCase(body, "b"))
            tag.kind = ETag::Bold;
        else if (ColorUtility::EqualsIgnoreCase(body, "i"))
            tag.kind = ETag::Italic;
        else if (ColorUtility::EqualsIgnoreCase(body, "size"))
            tag.kind = ETag::Size;
        else if (ColorUtility::EqualsIgnoreCase(body, "color"))
            tag.kind = ETag::Color;
        return tag;
    }
    const size_t eq = body.find('=');
    const std::string_view name = body.substr(0, eq);
    if (eq == std::string_view::npos) {
        if (ColorUtility::EqualsIgnoreCase(name, "b"))
            tag.kind = ETag::Bold;
        else if (ColorUtility::EqualsIgnoreCase(name, "i"))
            tag.kind = ETag::Italic;
        return tag;
    }
    const std::string_view value = Unquote(body.substr(eq + 1));
    if (ColorUtility::EqualsIgnoreCase(name, "size")) {
        float size = 0;
        auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
        if (ec == std::errc() && ptr == value.data() + value.size() && size > 0) {
            tag.kind = ETag::Size;
            tag.size = static_cast<int>(size + 0.5f);
        }
    } else if (ColorUtility::EqualsIgnoreCase(name, "color")) {
        Color c;
        if (ColorUtility::TryParseHtmlString(value, c)) {
            tag.kind = ETag::Color;
            tag.color = c;
        }
    }
    return tag;
}

}  // namespace

void ParseRichText(std::string_view text, const RichStyle& base, bool tags, RichText& out) {
    out.glyphs.clear();
    out.styles.clear();
    out.styles.push_back(base);
    std::vector<int> sizes;
    std::vector<Color> colors;
    int bold = 0;
    int italic = 0;
    RichStyle current = base;
    uint16_t currentIndex = 0;

    auto restyle = [&] {
        RichStyle s = base;
        s.bold = base.bold || bold > 0;
        s.italic = base.italic || italic > 0;
        if (!sizes.empty()) {
            s.size = sizes.back();
            s.sizeTagged = true;
        }
        // A tagged colour replaces the text's colour but still fades with it.
        if (!colors.empty())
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
            const Tag tag = ReadTag(text, pos);
            bool used = true;
            switch (tag.kind) {
                case ETag::None:
                    used = false;
                    break;
                case ETag::Bold:
                    if (tag.closing && bold == 0)
                        used = false;
                    else
                        bold += tag.closing ? -1 : 1;
                    break;
                case ETag::Italic:
                    if (tag.closing && italic == 0)
                        used = false;
                    else
                        italic += tag.closing ? -1 : 1;
                    break;
                case ETag::Size:
                    if (tag.closing) {
                        if (sizes.empty())
                            used = false;
                        else
                            sizes.pop_back();
                    } else {
                        sizes.push_back(tag.size);
                    }
                    break;
                case ETag::Color:
                    if (tag.closing) {
                        if (colors.empty())
                            used = false;
                        else
                            colors.pop_back();
                    } else {
                        colors.push_back(tag.color);
                    }
                    break;
            }
            if (used) {
                restyle();
                pos += tag.length;
                continue;
            }
        }
        const char32_t cp = Utf8::Next(text, pos);
        if (cp == '\r') continue;
        out.glyphs.push_back({cp, currentIndex});
    }
}

}  // namespace Engine
