/*
 * Checks colour conversion, HTML text and arithmetic together, since they feed each other: text
 * parses to bytes, bytes become floats, and floats are rounded back to bytes for writing. Float
 * results are compared per channel with a small tolerance, while byte colours are compared
 * exactly. Round trips through bytes and through text confirm that both directions agree.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include "engine/math/ColorUtility.h"

namespace Engine {
namespace {

// Passes the case name along so that a failure in a table loop says which row broke. It compares
// channel by channel, so the message also shows the channel.
void ExpectNear(const Color& actual, const Color& expected, const char* name, float eps = 1e-6f) {
    EXPECT_NEAR(actual.r, expected.r, eps) << name;
    EXPECT_NEAR(actual.g, expected.g, eps) << name;
    EXPECT_NEAR(actual.b, expected.b, eps) << name;
    EXPECT_NEAR(actual.a, expected.a, eps) << name;
}

TEST(Color, ByteConstructorsDivideBy255) {
    ExpectNear(Color::FromBytes(255, 128, 0, 255), Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f), "bytes");
    ExpectNear(Color::FromBytes(0, 0, 0), Color::black, "alpha defaults to opaque");
    // 51, 102 and 153 are 255 times 0.2, 0.4 and 0.6.
    ExpectNear(Color(Color32(51, 102, 153, 0)), Color(0.2f, 0.4f, 0.6f, 0.0f), "from Color32");
    EXPECT_EQ(Color(1, 0, 0).a, 1.0f);
    EXPECT_EQ(Color().a, 1.0f);
}

TEST(Color, ToBytesClampsAndRounds) {
    // In the rounding row 0.502 * 255 = 128.01 gives 128, 0.498 * 255 = 126.99 gives 127, 0.001 *
    // 255 = 0.255 gives 0 and 0.999 * 255 = 254.745 gives 255.
    struct Case {
        const char* name;
        Color in;
        Color32 expected;
    } cases[] = {
        {"exact", Color(1, 0, 0.2f, 1), Color32(255, 0, 51, 255)},
        {"rounds to nearest", Color(0.502f, 0.498f, 0.001f, 0.999f), Color32(128, 127, 0, 255)},
        {"clamps overshoot", Color(1.5f, -0.5f, 2, -1), Color32(255, 0, 255, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(Color32(c.in), c.expected) << c.name;
    // Every byte must survive the trip to float and back. This depends on rounding: plain
    // truncation could lose a step when v / 255 * 255 lands just below v.
    for (int v = 0; v < 256; ++v) {
        const auto byte = static_cast<std::uint8_t>(v);
        EXPECT_EQ(Color32(Color(Color32(byte, byte, byte, byte))), Color32(byte, byte, byte, byte)) << v;
    }
}

TEST(Color, ParsesHtmlStrings) {
    struct Case {
        const char* name;
        const char* text;
        Color expected;
    } cases[] = {
        {"six digits", "#ff8000", Color::FromBytes(255, 128, 0)},
        {"upper case", "#FF8000", Color::FromBytes(255, 128, 0)},
        {"eight digits", "#ff800080", Color::FromBytes(255, 128, 0, 128)},
        {"three digits double up", "#f80", Color::FromBytes(255, 136, 0)},
        {"four digits", "#f808", Color::FromBytes(255, 136, 0, 136)},
        {"name", "red", Color(1, 0, 0, 1)},
        {"name in any case", "Orange", Color::FromBytes(255, 165, 0)},
        {"html yellow, not the engine constant", "yellow", Color(1, 1, 0, 1)},
        {"grey", "grey", Color::FromBytes(128, 128, 128)},
    };
    for (const Case& c : cases) {
        // Starts fully transparent, so a parse that forgot to set alpha would fail the opaque
        // cases.
        Color out = Color::clear;
        EXPECT_TRUE(ColorUtility::TryParseHtmlString(c.text, out)) << c.name;
        ExpectNear(out, c.expected, c.name);
    }
}

TEST(Color, RejectsBadHtmlStringsAndKeepsTheOutput) {
    // Covers no text, no digits, a missing '#', counts of 5, 7 and 10 digits, a letter beyond f, a
    // space among the digits, and a word that merely begins with a colour name.
    const char* bad[] = {"", "#", "ff8000", "#ff800", "#ff80000", "#gg0000", "#ff 000", "reddish", "#ff8000ff00"};
    for (const char* text : bad) {
        // Four different values, so that a partial write to a single channel shows up.
        Color out(0.1f, 0.2f, 0.3f, 0.4f);
        EXPECT_FALSE(ColorUtility::TryParseHtmlString(text, out)) << '"' << text << '"';
        ExpectNear(out, Color(0.1f, 0.2f, 0.3f, 0.4f), text);
    }
}

TEST(Color, WritesHtmlStrings) {
    // 0.5 * 255 = 127.5 is a tie and goes to the even 128, which is 80 in hex.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(1, 0.5f, 0, 1)), "FF8000FF");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color::clear), "00000000");
    // 18, 52 and 171 are 12, 34 and AB in hex; the alpha of 9 must not appear.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color::FromBytes(18, 52, 171, 9)), "1234AB");
    Color back;
    ASSERT_TRUE(
        ColorUtility::TryParseHtmlString("#" + ColorUtility::ToHtmlStringRGBA(Color::FromBytes(1, 2, 3, 4)), back));
    // Compared as bytes, since the text carries only byte precision.
    EXPECT_EQ(Color32(back), Color32(1, 2, 3, 4));
}

TEST(Color, ArithmeticLerpAndEquality) {
    ExpectNear(Color(0.2f, 0.4f, 0.6f, 1) * Color(0.5f, 0.5f, 0.5f, 0.5f), Color(0.1f, 0.2f, 0.3f, 0.5f), "tint");
    ExpectNear(Color(0.2f, 0.4f, 0.6f, 1) * 2.0f, Color(0.4f, 0.8f, 1.2f, 2), "scalar, not clamped");
    ExpectNear(Color(0.2f, 0.4f, 0.6f, 1) / 2.0f, Color(0.1f, 0.2f, 0.3f, 0.5f), "divide");
    ExpectNear(Color::white - Color(0.25f, 0.5f, 0.75f, 1), Color(0.75f, 0.5f, 0.25f, 0), "minus");
    ExpectNear(Color::red + Color::blue, Color(1, 0, 1, 2), "plus");
    ExpectNear(Color::Lerp(Color::black, Color::white, 0.25f), Color(0.25f, 0.25f, 0.25f, 1), "lerp");
    ExpectNear(Color::Lerp(Color::black, Color::white, 3.0f), Color::white, "lerp clamps");
    ExpectNear(Color::LerpUnclamped(Color::clear, Color(0.5f, 0.5f, 0.5f, 0.5f), 3.0f), Color(1.5f, 1.5f, 1.5f, 1.5f),
               "unclamped");
    // A difference of 1e-6 squares to 1e-12, under the 1e-10 limit; the next line's 0.01 in alpha
    // squares to 1e-4, well over it.
    EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f, 1) == Color(0.5f + 1e-6f, 0.5f, 0.5f, 1));
    EXPECT_FALSE(Color(0.5f, 0.5f, 0.5f, 1) == Color(0.5f, 0.5f, 0.5f, 0.99f));
    EXPECT_EQ(Color::yellow, Color::FromBytes(255, 235, 4));
    EXPECT_EQ(Color::gray, Color::grey);
    EXPECT_EQ(Color(1, 0.5f, 0, 1).ToString(), "RGBA(1.000, 0.500, 0.000, 1.000)");
}

}  // namespace
}  // namespace Engine
