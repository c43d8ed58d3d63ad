#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/RichText.h"

namespace Engine {

enum class ETextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class EHorizontalWrapMode { Wrap, Overflow };
enum class EVerticalWrapMode { Truncate, Overflow };

struct TextGenerationSettings {
    std::string fontName;
    int fontSize = 14;
    EFontStyle fontStyle = EFontStyle::Normal;
    Color color = Color::white;
    bool richText = true;
    float lineSpacing = 1.0f;
    ETextAnchor alignment = ETextAnchor::UpperLeft;
    EHorizontalWrapMode horizontalOverflow = EHorizontalWrapMode::Wrap;
    EVerticalWrapMode verticalOverflow = EVerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    int fontVersion = 0;  // FontLibrary::version() when made, so a language switch re-measures

    friend bool operator==(const TextGenerationSettings&, const TextGenerationSettings&) = default;
};

// One stretch of a line in one face, size, style and colour. `position` is the left end of its
// baseline in the text's local space.
struct TextRun {
    FontFace* face = nullptr;
    int size = 0;
    bool bold = false;
    bool italic = false;
    Color color;
    std::string text;
    Vector2 position;
    float width = 0;
    float ascent = 0;
    float lineHeight = 0;
};

struct TextLine {
    float top = 0;     // local y of the line's top
    float height = 0;  // distance to the next line's top
    float width = 0;   // without trailing spaces
    float left = 0;    // x where the line starts
    float end = 0;     // x after its last character, trailing spaces included
    int firstGlyph = 0;
    int glyphCount = 0;
};

// Lays text out in a rectangle: rich-text styles, explicit line breaks, wrapping at spaces (and
// between CJK characters), alignment, truncation and best fit. Widths are sums of glyph advances
// as SDL_ttf reports them, so both backends and the tests agree on every size.
class TextGenerator {
public:
    void Populate(std::string_view text, const TextGenerationSettings& settings, const Rect& rect);

    const std::vector<TextRun>& runs() const { return _runs; }
    const std::vector<TextLine>& lines() const { return _lines; }
    int fontSizeUsedForBestFit() const { return _usedSize; }
    // Characters shown (after tags), and per character its left edge and line (-1: cut off).
    int characterCount() const { return static_cast<int>(_glyphX.size()); }
    float CharacterX(int index) const;
    int CharacterLine(int index) const;
    // Where a caret before character `index` stands (index = count: after the last one): its x
    // and line (-1 when no line shows).
    void CaretAt(int index, float& x, int& line) const;

    // The width of the longest line, nothing wrapped.
    static float PreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    // The height of all lines when wrapped at `width` (as the settings' wrap mode says).
    static float PreferredHeight(std::string_view text, const TextGenerationSettings& settings, float width);

private:
    std::vector<TextRun> _runs;
    std::vector<TextLine> _lines;
    std::vector<float> _glyphX;
    std::vector<int> _glyphLine;
    int _usedSize = 0;
};

}  // namespace Engine
