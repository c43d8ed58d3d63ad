#include "engine/content/LookPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/content/ContentTest.h"

namespace Engine::ContentTesting {
namespace {

class LookPainterTest : public ContentTest {};

// What a painted look shows, read from its pixels the way a child sees them (y up).
struct Ink {
    int opaque = 0;                                // pixels of alpha above half
    int coloured = 0;                              // of those, pixels that are not grey
    float centreX = 0, centreY = 0;                // of the opaque pixels, 0 to 1 across the picture
    int left = 0, right = 0, bottom = 0, top = 0;  // their extent, in pixels
};

Ink InkOf(const Texture2D& texture) {
    Ink ink;
    ink.left = texture.width(), ink.bottom = texture.height(), ink.right = -1, ink.top = -1;
    const auto& pixels = texture.pixelData();
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x) {
            const Color32 p = pixels[static_cast<size_t>(y * texture.width() + x)];
            if (p.a <= 128) continue;
            ++ink.opaque;
            if (std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 40) ++ink.coloured;
            ink.centreX += static_cast<float>(x), ink.centreY += static_cast<float>(y);
            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
            ink.bottom = std::min(ink.bottom, y), ink.top = std::max(ink.top, y);
        }
    if (ink.opaque > 0) {
        ink.centreX /= static_cast<float>(ink.opaque) * static_cast<float>(texture.width());
        ink.centreY /= static_cast<float>(ink.opaque) * static_cast<float>(texture.height());
    }
    return ink;
}

GlyphLook Glyph(const char* glyph) {
    GlyphLook look;
    look.glyph = glyph;
    return look;
}

struct PaintCase {
    const char* name;
    GlyphLook look;
    int width, height;
    bool colourful;            // drawn in the emoji font's colours
    float minWidthOverHeight;  // of the ink
    float maxWidthOverHeight;
    friend void PrintTo(const PaintCase& c, std::ostream* os) { *os << c.name; }
};

TEST_F(LookPainterTest, GlyphsAreDrawnInColourFittedIntoTheirBox) {
    GlyphLook star = Glyph("☆");
    star.tint = Color::FromBytes(0xff, 0xc1, 0x07);
    const PaintCase cases[] = {
        {"an emoji", Glyph("💉"), 120, 120, true, 0.8f, 1.25f},
        // Joined by ZWJ, the doctor is one picture, not a person, a joiner and a staff side by side.
        {"a joined sequence", Glyph("🧑‍⚕️"), 120, 120, true, 0.7f, 1.3f},
        {"two emoji side by side", Glyph("☁️☁️"), 240, 80, false, 2.0f, 4.0f},
        // A wide box: the glyph keeps its shape and stands in the middle.
        {"an emoji in a wide box", Glyph("🚑"), 360, 180, true, 0.9f, 1.6f},
        // The emoji font has no outlined star; the text fonts draw it in white and the tint colours it.
        {"a symbol only the text fonts have, tinted", star, 100, 100, true, 0.8f, 1.25f},
    };
    for (const PaintCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto texture = LookPainter::PaintGlyph(c.look, c.width, c.height, nullptr, "");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width(), c.width);
        EXPECT_EQ(texture->height(), c.height);
        const Ink ink = InkOf(*texture);
        ASSERT_GT(ink.opaque, c.width * c.height / 10) << "the glyph fills its box";
        EXPECT_EQ(ink.coloured > ink.opaque / 4, c.colourful) << ink.coloured << " of " << ink.opaque;
        const float aspect =
            static_cast<float>(ink.right - ink.left + 1) / static_cast<float>(ink.top - ink.bottom + 1);
        EXPECT_GE(aspect, c.minWidthOverHeight);
        EXPECT_LE(aspect, c.maxWidthOverHeight);
        EXPECT_NEAR(ink.centreX, 0.5f, 0.15f);
        EXPECT_NEAR(ink.centreY, 0.5f, 0.15f);
        EXPECT_EQ(texture->GetPixel(0, 0).a, 0.0f) << "transparent around the glyph";
    }
}

struct TurnCase {
    const char* name;
    float rotation;
    bool mirror;
    // Where the finger points: right (+1) or left (-1), up (+1) or down (-1).
    float dx, dy;
    friend void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }
};

TEST_F(LookPainterTest, RotationAndMirrorTurnTheGlyph) {
    // The hand points right until it is turned.
    const TurnCase cases[] = {
        {"as drawn", 0, false, +1, 0},
        {"mirrored", 0, true, -1, 0},
        {"a quarter turn counter-clockwise", 90, false, 0, +1},
        {"a quarter turn clockwise", -90, false, 0, -1},
        // Mirrored first, as a negative scale under a rotation: it points left, then down.
        {"mirrored, then turned", 90, true, 0, -1},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        GlyphLook look = Glyph("👉");
        look.rotation = c.rotation;
        look.mirror = c.mirror;
        auto texture = LookPainter::PaintGlyph(look, 100, 100, nullptr, "");
        ASSERT_NE(texture, nullptr);
        const Ink ink = InkOf(*texture);
        // The fist holds most of the ink; the finger reaches far beyond it on its own side.
        const float cx = ink.centreX * 100, cy = ink.centreY * 100;
        const float reachX = (static_cast<float>(ink.right) - cx) - (cx - static_cast<float>(ink.left));
        const float reachY = (static_cast<float>(ink.top) - cy) - (cy - static_cast<float>(ink.bottom));
        if (c.dx != 0) {
            EXPECT_GT(reachX * c.dx, 10) << reachX;
        }
        if (c.dy != 0) {
            EXPECT_GT(reachY * c.dy, 10) << reachY;
        }
    }
}

TEST_F(LookPainterTest, TintBackdropAndScaleChangeThePixels) {
    GlyphLook faded = Glyph("⭐");
    faded.tint = Color(1, 1, 1, 0.5f);
    auto half = LookPainter::PaintGlyph(faded, 100, 100, nullptr, "");
    ASSERT_NE(half, nullptr);
    EXPECT_NEAR(half->GetPixel(50, 50).a, 0.5f, 0.02f) << "the tint's alpha fades the glyph";

    SpritePlaceholder box;
    box.shape = EPlaceholderShape::Rect;
    box.color = Color::FromBytes(0xff, 0xb7, 0x4d);
    GlyphLook small = Glyph("📲");
    small.scale = 0.5f;
    auto backed = LookPainter::PaintGlyph(small, 140, 80, &box, "");
    ASSERT_NE(backed, nullptr);
    EXPECT_EQ(backed->GetPixel(5, 5), box.color) << "the box shows around the glyph";
    EXPECT_NE(backed->GetPixel(70, 40), box.color) << "the glyph over the box";
    // At half the box, the glyph leaves a quarter of the height free above and below.
    int rowsWithGlyph = 0;
    for (int y = 0; y < 80; ++y)
        if (backed->GetPixel(70, y) != box.color) ++rowsWithGlyph;
    EXPECT_LE(rowsWithGlyph, 42);
}

TEST_F(LookPainterTest, EachGlyphAndSizeIsRasterisedOnce) {
    const int before = LookPainter::paintedCount();
    auto a = LookPainter::PaintGlyph(Glyph("🩺"), 96, 96, nullptr, "");
    auto b = LookPainter::PaintGlyph(Glyph("🩺"), 96, 96, nullptr, "");
    auto bigger = LookPainter::PaintGlyph(Glyph("🩺"), 128, 128, nullptr, "");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b) << "the same texture";
    EXPECT_NE(a, bigger);
    EXPECT_EQ(LookPainter::paintedCount() - before, 2);
}

TEST_F(LookPainterTest, AGlyphInNoFontIsMissing) {
    // A private-use character: no font has a picture for it.
    EXPECT_EQ(LookPainter::PaintGlyph(Glyph("\xf4\x8f\xbf\xbd"), 64, 64, nullptr, ""), nullptr);
    EXPECT_FALSE(LookPainter::GlyphAvailable("\xf4\x8f\xbf\xbd"));
    EXPECT_FALSE(LookPainter::GlyphAvailable(""));
    EXPECT_TRUE(LookPainter::GlyphAvailable("🦠"));
}

TEST_F(LookPainterTest, ACaptionIsWrittenAlongTheBottom) {
    auto plain = LookPainter::PaintGlyph(Glyph("🧻"), 120, 120, nullptr, "");
    auto named = LookPainter::PaintGlyph(Glyph("🧻"), 120, 120, nullptr, "tool_tissue");
    ASSERT_TRUE(plain && named);
    int changedLow = 0, changedHigh = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            if (plain->GetPixel(x, y) != named->GetPixel(x, y)) ++(y < 30 ? changedLow : changedHigh);
    EXPECT_GT(changedLow, 100) << "the caption's strip";
    EXPECT_EQ(changedHigh, 0) << "the glyph above it untouched";
}

TEST_F(LookPainterTest, ABoxIsItsShapeInItsColour) {
    SpritePlaceholder disc;
    disc.shape = EPlaceholderShape::Ellipse;
    disc.color = Color::FromBytes(0x42, 0xa5, 0xf5);
    auto texture = LookPainter::PaintBox(disc, 40, 20);
    EXPECT_EQ(texture->width(), 40);
    EXPECT_EQ(texture->GetPixel(20, 10), disc.color);
    EXPECT_EQ(texture->GetPixel(0, 0), Color::clear);
}

}  // namespace
}  // namespace Engine::ContentTesting
