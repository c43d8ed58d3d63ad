#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace Engine {

// A placeholder picture a child recognises: one or more emoji or symbols drawn from the colour
// emoji font (symbols it lacks come from the text fonts, in white, so a tint colours them), fitted
// into the look's box, centred, keeping their shape. A turn keeps the fitted size, so the frames of
// a spin match; give it room with a scale below 1.
struct GlyphLook {
    std::string glyph;          // UTF-8, joined sequences (ZWJ) included
    float rotation = 0;         // degrees, counter-clockwise
    bool mirror = false;        // left and right swapped, before the turn
    Color tint = Color::white;  // multiplies the glyph's colours
    float scale = 1;            // the share of the box the glyph may fill, (0, 1]
};

// Placeholder looks as pixels, painted on the CPU so that they are the same headless and in the
// window, and so that a Part reading a look's texture reads what the player sees.
class LookPainter {
public:
    // The font table's name for the faces glyphs are drawn from (the emoji font first).
    static constexpr const char* GLYPH_FONT = "NotoColorEmoji";
    // The emoji font has one bitmap size; glyphs are drawn at it and scaled to the look.
    static constexpr int STRIKE_SIZE = 109;
    // Looks larger than this on a side are painted smaller and stretched when drawn.
    static constexpr int MAX_SIDE = 1024;

    // The box alone: its shape in its colour, transparent around an ellipse.
    static std::shared_ptr<Texture2D> PaintBox(const SpritePlaceholder& box, int width, int height);

    // `width` x `height` pixels: `backdrop` (when given) filled with its shape and colour, the
    // glyph over it, and `caption` (when not empty) along the bottom. Shared: one rasterisation per
    // glyph and size, every later ask gets the same texture (copy it before writing to it). Null
    // when a glyph is in none of the fonts; the caller draws the box instead and says so.
    static std::shared_ptr<Texture2D> PaintGlyph(const GlyphLook& look, int width, int height,
                                                 const SpritePlaceholder* backdrop, const std::string& caption);
    // Whether every glyph of `glyph` is in one of the fonts.
    static bool GlyphAvailable(const std::string& glyph);

    // Forgets the painted glyph looks (the engine reset; the font table may change).
    static void Reset();
    // Glyph looks rasterised since the last reset.
    static int paintedCount();
};

}  // namespace Engine
