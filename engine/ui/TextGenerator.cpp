/*
 * Turns a string into positioned lines and runs in stages: tags are parsed into styled glyphs,
 * each glyph is given a face and an advance, and the glyphs are broken into spans that become
 * lines. The preferred-size queries stop after the breaking stage, so they measure with the same
 * rules that Populate draws with. All of them work in one shared scratch buffer that the next call
 * overwrites, while Populate copies its results into the generator, where the caret and character
 * queries read them.
 */
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <limits>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/Utf8.h"

namespace Engine {

namespace {

// A width that equals the preferred width must not wrap, whatever the float rounding did.
constexpr float WIDTH_EPSILON = 1e-3f;
// No sum of advances exceeds infinity, so with this limit only line feeds break lines.
constexpr float UNLIMITED = std::numeric_limits<float>::infinity();

// One per parsed glyph, in the same order, so an index means the same character here, in the spans
// and in the per-glyph results.
struct Measured {
    char32_t cp;
    uint16_t style;
    FontFace* face;
    float advance;
    int size;
};

// The half-open glyph range [begin, end) of one line. Trailing spaces are in the range but not in
// `width`; the line feed that ends a line is outside it.
struct Span {
    size_t begin;
    size_t end;
    float width;
    float height;
    float ascent;
};

// Scratch reused by every layout (one main thread, no layout calls another).
struct Scratch {
    RichText rich;
    std::vector<Measured> glyphs;
    std::vector<Span> spans;
};
Scratch& S() {
    static Scratch s;
    return s;
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Chinese and Japanese run words together; a line may break between any two such characters.
bool IsCjkBreakable(char32_t c) {
    // Hangul syllables are in none of these ranges, so Korean text wraps at its spaces.
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF01 && c <= 0xFF60) || (c >= 0x3001 && c <= 0x303F) || c >= 0x20000;
}

RichStyle BaseStyle(const TextGenerationSettings& s) {
    RichStyle r;
    r.size = s.fontSize;
    r.bold = s.fontStyle == EFontStyle::Bold || s.fontStyle == EFontStyle::BoldAndItalic;
    r.italic = s.fontStyle == EFontStyle::Italic || s.fontStyle == EFontStyle::BoldAndItalic;
    r.color = s.color;
    return r;
}

void Measure(const RichText& rich, const std::vector<FontFace*>& chain, int baseSize, std::vector<Measured>& out) {
    out.clear();
    out.reserve(rich.glyphs.size());
    for (const RichGlyph& g : rich.glyphs) {
        const RichStyle& st = rich.styles[g.style];
        // A size set by a tag stays fixed while best fit tries other base sizes; untagged glyphs
        // follow `baseSize`.
        const int size = st.sizeTagged ? st.size : baseSize;
        FontFace* face = chain.front();
        float advance = 0;
        // A line feed takes no width, but keeps its size to give an empty line its height.
        if (g.cp != '\n') {
            // The first face in the chain that has the character wins. If none has it, the front
            // face stays and supplies the advance.
            for (FontFace* f : chain) {
                if (f->HasGlyph(g.cp)) {
                    face = f;
                    break;
                }
            }
            advance = face->Advance(g.cp, size, st.bold, st.italic);
        }
        out.push_back({g.cp, g.style, face, advance, size});
    }
}

void CloseSpan(const std::vector<Measured>& glyphs, size_t begin, size_t end, int baseSize, FontFace* metrics,
               float lineSpacing, std::vector<Span>& spans) {
    float width = 0;
    float visible = 0;
    int maxSize = 0;
    for (size_t i = begin; i < end; ++i) {
        width += glyphs[i].advance;
        // The width is noted at each non-space, so trailing spaces drop out: advances 5, 5 and a
        // space of 3 give 10, not 13.
        if (!IsSpace(glyphs[i].cp)) visible = width;
        maxSize = std::max(maxSize, glyphs[i].size);
    }
    // An empty line has no glyph to size it: it takes the size of the line feed that ends it, or
    // the base size at the end of the text.
    if (maxSize == 0) maxSize = end < glyphs.size() ? glyphs[end].size : baseSize;
    // Height and ascent come from the chain's front face even where glyphs use another, which
    // keeps lines evenly spaced. Line spacing scales only the height, so extra space falls below
    // the text.
    spans.push_back({begin, end, visible, metrics->LineHeight(maxSize) * lineSpacing, metrics->Ascent(maxSize)});
}

// Greedy breaking in one pass. With letters of 10, a space of 5 and a limit of 40, "aa bb" reaches
// 45 at the second b; the line is cut after the space, at index 3, and the next one starts with
// the first b, 10 wide.
void Break(const std::vector<Measured>& glyphs, float maxWidth, int baseSize, FontFace* metrics, float lineSpacing,
           std::vector<Span>& spans) {
    spans.clear();
    // Empty text has no lines and no height, whereas a lone line feed makes two empty lines.
    if (glyphs.empty()) return;
    size_t start = 0;
    float width = 0;
    size_t lastBreak = 0;  // 0: no break point in the current line yet
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Measured& g = glyphs[i];
        if (g.cp == '\n') {
            CloseSpan(glyphs, start, i, baseSize, metrics, lineSpacing, spans);
            start = i + 1;
            width = 0;
            lastBreak = 0;
            continue;
        }
        if (IsSpace(g.cp)) {
            // Spaces may hang past the edge; the line breaks after them.
            width += g.advance;
            lastBreak = i + 1;
            continue;
        }
        // A break is allowed before this glyph if it or its predecessor is such a character, so
        // mixed text can break where the scripts meet.
        if (i > start && (IsCjkBreakable(g.cp) || IsCjkBreakable(glyphs[i - 1].cp))) lastBreak = i;
        // `i > start` leaves at least one glyph on each wrapped line, so a box narrower than a
        // glyph still makes progress.
        if (i > start && width + g.advance > maxWidth + WIDTH_EPSILON) {
            // A word longer than the line has no break point and is cut at the glyph that
            // overflows.
            const size_t cut = lastBreak > start ? lastBreak : i;
            CloseSpan(glyphs, start, cut, baseSize, metrics, lineSpacing, spans);
            start = cut;
            width = 0;
            // Glyphs after the cut move to the new line and must count towards its width. None of
            // them can hold a break point, because the cut was made at the latest one.
            for (size_t k = start; k < i; ++k) width += glyphs[k].advance;
            lastBreak = 0;
        }
        width += g.advance;
    }
    // Runs even when nothing is left, so a final line feed yields an empty last line for the
    // caret.
    CloseSpan(glyphs, start, glyphs.size(), baseSize, metrics, lineSpacing, spans);
}

float TotalHeight(const std::vector<Span>& spans) {
    float h = 0;
    for (const Span& s : spans) h += s.height;
    return h;
}

float MaxWidth(const std::vector<Span>& spans) {
    float w = 0;
    for (const Span& s : spans) w = std::max(w, s.width);
    return w;
}

}  // namespace

float TextGenerator::PreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
    Scratch& s = S();
    ParseRichText(text, BaseStyle(settings), settings.richText, s.rich);
    // The front face supplies the line metrics, so the chain must not be empty.
    const auto& chain = FontLibrary::Resolve(settings.fontName);
    Measure(s.rich, chain, settings.fontSize, s.glyphs);
    Break(s.glyphs, UNLIMITED, settings.fontSize, chain.front(), settings.lineSpacing, s.spans);
    return MaxWidth(s.spans);
}

float TextGenerator::PreferredHeight(std::string_view text, const TextGenerationSettings& settings, float width) {
    Scratch& s = S();
    ParseRichText(text, BaseStyle(settings), settings.richText, s.rich);
    const auto& chain = FontLibrary::Resolve(settings.fontName);
    Measure(s.rich, chain, settings.fontSize, s.glyphs);
    const float limit = settings.horizontalOverflow == EHorizontalWrapMode::Wrap ? width : UNLIMITED;
    Break(s.glyphs, limit, settings.fontSize, chain.front(), settings.lineSpacing, s.spans);
    return TotalHeight(s.spans);
}

float TextGenerator::CharacterX(int index) const {
    if (index < 0 || index >= characterCount()) return 0;
    return _glyphX[static_cast<size_t>(index)];
}

void TextGenerator::CaretAt(int index, float& x, int& line) const {
    x = 0;
    line = -1;
    if (_lines.empty()) return;
    // A character on a cut line fails this test and, like a negative index, leaves x at 0 and line
    // at -1.
    if (index >= 0 && index < characterCount() && _glyphLine[static_cast<size_t>(index)] >= 0) {
        x = _glyphX[static_cast<size_t>(index)];
        line = _glyphLine[static_cast<size_t>(index)];
        return;
    }
    if (index >= characterCount()) {
        // After everything: the end of the last line, or the start of an empty line after a
        // final line feed.
        const TextLine& last = _lines.back();
        line = static_cast<int>(_lines.size()) - 1;
        x = last.glyphCount == 0 ? last.left : last.end;
    }
}

int TextGenerator::CharacterLine(int index) const {
    if (index < 0 || index >= characterCount()) return -1;
    return _glyphLine[static_cast<size_t>(index)];
}

void TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings, const Rect& rect) {
    _runs.clear();
    _lines.clear();
    _glyphX.clear();
    _glyphLine.clear();
    Scratch& s = S();
    ParseRichText(text, BaseStyle(settings), settings.richText, s.rich);
    const auto& chain = FontLibrary::Resolve(settings.fontName);
    FontFace* metrics = chain.front();
    const bool wrap = settings.horizontalOverflow == EHorizontalWrapMode::Wrap;
    const float limit = wrap ? rect.width : UNLIMITED;

    int size = settings.fontSize;
    if (settings.resizeTextForBestFit) {
        // The largest size at which everything fits the box.
        int lo = settings.resizeTextMinSize;
        // Keeps the range from being empty, so at least the minimum size is tried.
        int hi = std::max(lo, settings.resizeTextMaxSize);
        // The minimum is also the answer when no size fits.
        int best = lo;
        // Binary search, which takes it that a larger size does not fit once a smaller one fails.
        // From 10 to 40 it tries 25 first, then 33 if that fits or 17 if not.
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            Measure(s.rich, chain, mid, s.glyphs);
            Break(s.glyphs, limit, mid, metrics, settings.lineSpacing, s.spans);
            // Wrapped lines are already held to the width, so only the height decides; unwrapped
            // ones need both checks.
            const bool fits = TotalHeight(s.spans) <= rect.height + WIDTH_EPSILON &&
                              (wrap || MaxWidth(s.spans) <= rect.width + WIDTH_EPSILON);
            if (fits) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = best;
    }
    _usedSize = size;
    // The last size tried may not be the best one, so the scratch is filled again for the chosen
    // size.
    Measure(s.rich, chain, size, s.glyphs);
    Break(s.glyphs, limit, size, metrics, settings.lineSpacing, s.spans);

    size_t kept = s.spans.size();
    if (settings.verticalOverflow == EVerticalWrapMode::Truncate) {
        // Lines that do not fit are cut; the first one always shows, so a box a little short
        // for its font still shows its text.
        float used = 0;
        kept = 0;
        for (const Span& sp : s.spans) {
            // With lines of 20 in a box of 30, the first is kept and the second would reach 40, so
            // one line remains.
            if (kept > 0 && used + sp.height > rect.height + WIDTH_EPSILON) break;
            used += sp.height;
            ++kept;
        }
    }
    float blockHeight = 0;
    for (size_t i = 0; i < kept; ++i) blockHeight += s.spans[i].height;
    const int anchor = static_cast<int>(settings.alignment);
    // The anchors are listed row by row in threes: MiddleRight is 5, so 5 % 3 = 2 gives 1 (right)
    // and 5 / 3 = 1 gives 0.5 (middle).
    const float hAlign = static_cast<float>(anchor % 3) * 0.5f;
    const float vAlign = static_cast<float>(anchor / 3) * 0.5f;

    _glyphX.assign(s.glyphs.size(), 0.0f);
    // -1 marks a glyph as cut off until its line is placed.
    _glyphLine.assign(s.glyphs.size(), -1);
    // y points up. A block of 40 in a height of 100 starts 30 below the top when centred; a taller
    // block makes the difference negative and sticks out.
    float top = rect.yMax() - (rect.height - blockHeight) * vAlign;
    for (size_t li = 0; li < kept; ++li) {
        const Span& sp = s.spans[li];
        TextLine line;
        line.top = top;
        line.height = sp.height;
        line.width = sp.width;
        line.firstGlyph = static_cast<int>(sp.begin);
        line.glyphCount = static_cast<int>(sp.end - sp.begin);
        const float baseline = top - sp.ascent;
        // The width leaves out trailing spaces, so in right-aligned text they hang past the edge
        // and the visible end lines up.
        float x = rect.xMin() + (rect.width - sp.width) * hAlign;
        line.left = x;
        // Cleared for each line, so no run continues across lines.
        TextRun* run = nullptr;
        for (size_t i = sp.begin; i < sp.end; ++i) {
            const Measured& g = s.glyphs[i];
            _glyphX[i] = x;
            _glyphLine[i] = static_cast<int>(li);
            const RichStyle& st = s.rich.styles[g.style];
            if (!run || run->face != g.face || run->size != g.size || run->bold != st.bold ||
                run->italic != st.italic || !(run->color == st.color)) {
                _runs.emplace_back();
                // Adding a run may move the vector's storage, so the pointer is taken anew after
                // each insertion.
                run = &_runs.back();
                run->face = g.face;
                run->size = g.size;
                run->bold = st.bold;
                run->italic = st.italic;
                run->color = st.color;
                run->position = Vector2(x, baseline);
                run->ascent = sp.ascent;
                run->lineHeight = sp.height;
            }
            Utf8::Append(run->text, g.cp);
            run->width += g.advance;
            x += g.advance;
        }
        line.end = x;
        // The line feed (or the wrap point) sits where the line ends.
        if (sp.end < s.glyphs.size()) {
            // At a wrap this index is the next line's first glyph. Placing that line overwrites
            // both values; if it was cut, they stay and put the caret at the end of this line.
            _glyphX[sp.end] = x;
            if (_glyphLine[sp.end] < 0) _glyphLine[sp.end] = static_cast<int>(li);
        }
        _lines.push_back(line);
        top -= sp.height;
    }
}

}  // namespace Engine
