/*
 * Checks percent-encoding with two tables of cases. The first runs each value both ways, while the
 * second feeds the decoder input that EscapeUrl would not produce, such as lower-case hex and
 * broken escapes.
 */
#include "engine/net/UrlEscape.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace Engine {
namespace {

struct EscapeCase {
    const char* name;
    std::string raw;
    std::string escaped;
    friend void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }
};

// The row with the NUL passes its length, 4, because a string built from the bare literal would
// stop at the NUL.
const EscapeCase ESCAPE_CASES[] = {
    {"unreserved characters stay", "AZaz09-._~", "AZaz09-._~"},
    {"space is %20, never +", "a b", "a%20b"},
    {"form and query delimiters", "&=+?#/", "%26%3D%2B%3F%23%2F"},
    {"percent itself", "100%", "100%25"},
    {"Korean UTF-8 bytes, upper-case hex", "\xED\x95\x9C", "%ED%95%9C"},
    {"line break and NUL", std::string("a\n\0b", 4), "a%0A%00b"},
    {"empty", "", ""},
};

class EscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeTest, EncodesAndDecodesBack) {
    const EscapeCase& c = GetParam();
    EXPECT_EQ(EscapeUrl(c.raw), c.escaped);
    // Decoding runs without plusIsSpace, which loses nothing because the encoder writes a space as
    // %20 and a plus as %2B.
    EXPECT_EQ(UnescapeUrl(c.escaped), c.raw);
}

INSTANTIATE_TEST_SUITE_P(Values, EscapeTest, ::testing::ValuesIn(ESCAPE_CASES));

struct UnescapeCase {
    const char* name;
    std::string text;
    bool plusIsSpace;
    std::string expected;
    friend void PrintTo(const UnescapeCase& c, std::ostream* os) { *os << c.name; }
};

// The same "a+b" appears with the flag on and off. In "%zz%4" one escape has bad digits and the
// other is cut short, and both must survive unchanged.
const UnescapeCase UNESCAPE_CASES[] = {
    {"plus in a form body is a space", "a+b", true, "a b"},
    {"plus in an address stays", "a+b", false, "a+b"},
    {"lower-case hex", "%ed%95%9c", false, "\xED\x95\x9C"},
    {"percent without two hex digits stays", "%zz%4", false, "%zz%4"},
    {"percent at the very end", "x%", false, "x%"},
};

class UnescapeTest : public ::testing::TestWithParam<UnescapeCase> {};

TEST_P(UnescapeTest, ReadsWhatClientsSend) {
    const UnescapeCase& c = GetParam();
    EXPECT_EQ(UnescapeUrl(c.text, c.plusIsSpace), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Values, UnescapeTest, ::testing::ValuesIn(UNESCAPE_CASES));

}  // namespace
}  // namespace Engine
