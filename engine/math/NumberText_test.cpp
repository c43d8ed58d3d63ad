/*
 * Fixes the exact text NumberText gives for floats, doubles and integers. Shortest is checked at
 * the points where it switches between plain and exponent form, Fixed at ties, carries and digit
 * grouping, and ZeroPadded at its width limits. The expected strings are compared character by
 * character, so a change in sign, padding or exponent layout shows up as a failure.
 */
#include "engine/math/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine {
namespace {

// The exponent form needs more digits before the point than both 7 and the count of significant
// digits. 16777216 has 8 of each and stays plain; 1e7 has a single significant digit, so its 8
// places exceed 7. At the small end, 0.0001 is the last power of ten written plainly.
TEST(NumberText, ShortestFloatReadsLikeTheGameExpects) {
    struct Case {
        const char* name;
        float in;
        const char* expected;
    } cases[] = {
        {"tenth", 0.1f, "0.1"},
        {"whole", 1.0f, "1"},
        {"half", 2.5f, "2.5"},
        {"negative quarter", -0.25f, "-0.25"},
        {"third", 1.0f / 3.0f, "0.33333334"},
        {"hundreds", 123.456f, "123.456"},
        {"seven digits", 1234567.0f, "1234567"},
        {"eight digits stay plain", 16777216.0f, "16777216"},
        {"ten million", 1e7f, "1E+07"},
        {"ten thousandth", 0.0001f, "0.0001"},
        {"hundred thousandth", 0.00001f, "1E-05"},
        {"small with digits", 0.000012345f, "1.2345E-05"},
        {"largest", std::numeric_limits<float>::max(), "3.4028235E+38"},
        {"zero", 0.0f, "0"},
        {"negative zero", -0.0f, "0"},
        {"infinity", std::numeric_limits<float>::infinity(), "Infinity"},
        {"negative infinity", -std::numeric_limits<float>::infinity(), "-Infinity"},
        {"nan", std::nanf(""), "NaN"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberText::Shortest(c.in), c.expected) << c.name;
}

// The limit is 15 here, so 1e7 stays plain and 1e15, with 16 places, does not. Widening 0.1f keeps
// the float's error, and the shortest text that identifies that double needs 17 digits.
TEST(NumberText, ShortestDoubleUsesDoubleDigits) {
    struct Case {
        const char* name;
        double in;
        const char* expected;
    } cases[] = {
        {"tenth", 0.1, "0.1"},
        {"third", 1.0 / 3.0, "0.3333333333333333"},
        {"float tenth widened", static_cast<double>(0.1f), "0.10000000149011612"},
        {"ten million", 1e7, "10000000"},
        {"fifteen digits", 123456789012345.0, "123456789012345"},
        {"sixteen digits", 1e15, "1E+15"},
        {"large", 1.5e300, "1.5E+300"},
        {"negative", -2.5, "-2.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberText::Shortest(c.in), c.expected) << c.name;
}

// Only values exactly half way in binary count as ties. 2.5 is printed as "2.5", loses the 5 and
// the bare point, and "2" is stepped up to "3". 99.5 carries through both nines and gains a
// leading 1. 0.15 is stored slightly below the half, so it goes down.
TEST(NumberText, FixedRoundsHalfAwayFromZeroOnTheExactValue) {
    struct Case {
        const char* name;
        double in;
        int decimals;
        bool grouped;
        const char* expected;
    } cases[] = {
        {"tie up", 2.5, 0, false, "3"},
        {"tie up from even", 0.5, 0, false, "1"},
        {"negative tie", -2.5, 0, false, "-3"},
        {"one decimal tie", 0.25, 1, false, "0.3"},
        {"two decimal tie", 0.125, 2, false, "0.13"},
        {"below a tie in binary", 0.15, 1, false, "0.1"},                                  // 0.1499999999999999944...
        {"above a tie in binary", 0.35, 1, false, "0.3"},                                  // 0.34999999999999997779...
        {"float widened keeps its value", static_cast<double>(1.005f), 2, false, "1.00"},  // 1.00499999...
        {"carry through nines", 9.995, 2, false, "9.99"},                                  // 9.9949999999999992184...
        {"carry on a tie", 99.5, 0, false, "100"},
        {"carry on a tie with decimals", 9.875, 2, false, "9.88"},
        {"padding", 3.0, 2, false, "3.00"},
        {"grouped", 1234567.891, 2, true, "1,234,567.89"},
        {"grouped tie", 1234.5, 0, true, "1,235"},
        {"grouped negative tie", -1234.5, 0, true, "-1,235"},
        {"grouped below a thousand", 999.4, 0, true, "999"},
        {"grouped rounds into a group", 999.5, 0, true, "1,000"},
        {"small negative shows no sign", -0.04, 1, false, "0.0"},
        {"negative zero", -0.0, 0, false, "0"},
        {"nan", std::nan(""), 2, false, "NaN"},
    };
    // Grouping comes after rounding, which is how 999.5 gains a comma as "1,000". The sign is also
    // settled last: -0.04 has become "0.0" by then and drops its minus.
    for (const Case& c : cases) EXPECT_EQ(NumberText::Fixed(c.in, c.decimals, c.grouped), c.expected) << c.name;
}

TEST(NumberText, IntegersKeepEveryDigit) {
    // The explicit type selects the overload; a plain int literal would be ambiguous between the
    // double and the two 64-bit forms.
    EXPECT_EQ(NumberText::Fixed(std::int64_t{1234567}, 0, true), "1,234,567");
    EXPECT_EQ(NumberText::Fixed(std::int64_t{-1234}, 2, true), "-1,234.00");
    // This value has no positive counterpart in int64_t, so its magnitude has to be taken in
    // unsigned arithmetic.
    EXPECT_EQ(NumberText::Fixed(std::numeric_limits<std::int64_t>::min(), 0, true), "-9,223,372,036,854,775,808");
    // A double is exact for every integer only up to 2^53; going through one would turn this into
    // 18446744073709551616.
    EXPECT_EQ(NumberText::Fixed(std::numeric_limits<std::uint64_t>::max(), 0, false), "18446744073709551615");
    EXPECT_EQ(NumberText::Fixed(std::int64_t{100}, 0, true), "100");
    EXPECT_EQ(NumberText::Fixed(std::int64_t{0}, 1, false), "0.0");
}

// The width counts digits and not the sign, so -7 at width 3 takes four characters. It is a
// minimum: 1234 is not cut, and a width of 0 adds nothing.
TEST(NumberText, ZeroPaddedPadsAfterTheSign) {
    struct Case {
        const char* name;
        std::int64_t in;
        int digits;
        const char* expected;
    } cases[] = {
        {"pads", 7, 3, "007"}, {"negative", -7, 3, "-007"}, {"longer than the width", 1234, 3, "1234"},
        {"zero", 0, 2, "00"},  {"no width", 42, 0, "42"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberText::ZeroPadded(c.in, c.digits), c.expected) << c.name;
}

}  // namespace
}  // namespace Engine
