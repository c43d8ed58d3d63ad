/*
 * Checks text formatting with tables: each row calls Format while its array is being built, and a
 * loop then compares the stored result with the expected text. One table covers well-formed
 * placeholders, one covers braces and placeholders that must survive as text, and one covers the
 * argument types that MakeArg sorts into kinds. A last test calls ToString on numbers directly,
 * without a placeholder in between.
 */
#include "engine/core/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {
namespace {

// Reaches Format through MakeArg's `value.ToString()` branch. That call returns a temporary
// string, so the argument has to keep it in `owned`; a view of it would dangle before the text is
// assembled.
struct Patient {
    std::string name;
    std::string ToString() const { return "Patient " + name; }
};

// A scoped enum is neither integral nor convertible to a string view, so MakeArg passes over those
// branches and ends at the free function, which it finds by argument-dependent lookup in the
// enum's own namespace.
enum class EWard { Cold, Bone };
std::string ToString(EWard ward) { return ward == EWard::Cold ? "Cold" : "Bone"; }

// The tie rows use values that binary floating point holds exactly, so they really test the
// rounding rule: 2.25 with F1 gives 2.3 and 0.125 with F2 gives 0.13, where rounding half to even
// would give 2.2 and 0.12. In the Korean alignment row the two syllables take six bytes in UTF-8;
// counted as bytes they would already exceed the width of 4 and get no padding, but as two
// characters they get two spaces.
TEST(Format, Placeholders) {
    struct Case {
        const char* name;
        std::string actual;
        const char* expected;
    } cases[] = {
        {"zero-padded", Format("narr_hospital_{0:D3}_{1}", 7, 2), "narr_hospital_007_2"},
        {"zero-padded negative", Format("{0:D3}", -7), "-007"},
        {"zero-padded wider than asked", Format("{0:D3}", 1234), "1234"},
        {"lower-case letter", Format("{0:d2}", 5u), "05"},
        {"D without digits", Format("{0:D}", 42), "42"},
        {"grouped tie rounds away from zero", Format("{0:N0}cm", 1234.5), "1,235cm"},
        {"grouped negative tie", Format("{0:N0}", -1234.5), "-1,235"},
        {"grouped half rounds up", Format("{0:N0}", 2.5f), "3"},
        {"grouped below a tie", Format("{0:N0}", 1234.4), "1,234"},
        {"grouped integer", Format("{0:N0}", 1234567), "1,234,567"},
        {"grouped two decimals", Format("{0:N2}", 1234.567), "1,234.57"},
        {"N alone means two decimals", Format("{0:N}", 1000), "1,000.00"},
        {"fixed one decimal", Format("{0:F1}", 2.25), "2.3"},
        {"fixed two decimals", Format("{0:F2}", 0.125), "0.13"},
        {"fixed on an integer", Format("{0:F2}", 3), "3.00"},
        {"fixed without grouping", Format("{0:F0}", 1234567.0), "1234567"},
        {"F alone means two decimals", Format("{0:F}", 1.5f), "1.50"},
        {"order and reuse", Format("{1}-{0}-{1}", "a", "b"), "b-a-b"},
        {"spaces inside the braces", Format("{ 0 }", 9), "9"},
        {"right aligned", Format("[{0,5}]", 7), "[    7]"},
        {"left aligned", Format("[{0,-5}]", 7), "[7    ]"},
        {"aligned with a format", Format("[{0,6:F1}]", 2.25), "[   2.3]"},
        {"alignment counts characters, not bytes", Format("[{0,4}]", "환자"), "[  환자]"},
        {"Korean text passes through", Format("{0}번 환자", 3), "3번 환자"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each failing row by its
    // name.
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

// Escapes pair up from the left: in "{{{0}}}" the first two braces print "{", then "{0}" prints 5,
// and the last two print "}". The huge index has eleven digits, more than 32 bits can hold, so a
// parser that let it wrap could land on a real argument instead of leaving the text alone.
TEST(Format, BracesAndBrokenPlaceholdersStayAsText) {
    struct Case {
        const char* name;
        std::string actual;
        const char* expected;
    } cases[] = {
        {"escaped braces", Format("{{0}}", 5), "{0}"},
        {"escaped around a placeholder", Format("{{{0}}}", 5), "{5}"},
        {"index past the arguments", Format("{0} and {2}", 1, 2), "1 and {2}"},
        {"no arguments at all", Format("{0}"), "{0}"},
        {"index past the arguments keeps its format", Format("{3:D3}", 1), "{3:D3}"},
        {"not a number", Format("{a}", 1), "{a}"},
        {"empty braces", Format("{}", 1), "{}"},
        {"unclosed", Format("value {0", 1), "value {0"},
        {"unclosed format", Format("{0:D3", 1), "{0:D3"},
        {"lone closing brace", Format("a } b", 1), "a } b"},
        {"huge index", Format("{99999999999}", 1), "{99999999999}"},
        {"plain text", Format("no placeholders"), "no placeholders"},
        {"empty", Format(""), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

// The rows follow the order of tests in MakeArg. A `char` is caught before the integral branches
// and prints as a character, while `std::uint8_t` falls through to the unsigned one and prints
// 200. A float stays a float: a third prints as 0.33333334, whereas widening it to double first
// would bring out digits such as 0.3333333432674408.
TEST(Format, ArgumentKinds) {
    const std::string text = "str";
    const std::string_view view = "view";
    const char* pointer = "ptr";
    // A typed pointer variable is needed to reach the `const char*` branch with its null check; a
    // string literal deduces as an array and takes the string-view branch instead.
    const char* null = nullptr;
    struct Case {
        const char* name;
        std::string actual;
        const char* expected;
    } cases[] = {
        {"true", Format("{0}", true), "True"},
        {"false", Format("{0}", false), "False"},
        {"std::string", Format("{0}", text), "str"},
        {"temporary std::string", Format("{0}", std::string("temp")), "temp"},
        {"string_view", Format("{0}", view), "view"},
        {"const char*", Format("{0}", pointer), "ptr"},
        {"null const char* prints nothing", Format("[{0}]", null), "[]"},
        {"literal", Format("{0}", "lit"), "lit"},
        {"char is a character", Format("{0}", 'x'), "x"},
        {"byte is a number", Format("{0}", std::uint8_t{200}), "200"},
        {"short", Format("{0}", short{-12}), "-12"},
        {"long long min", Format("{0}", std::numeric_limits<long long>::min()), "-9223372036854775808"},
        {"unsigned max", Format("{0}", std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        {"size_t", Format("{0}", size_t{3}), "3"},
        {"float tenth", Format("{0}", 0.1f), "0.1"},
        {"float one", Format("{0}", 1.0f), "1"},
        {"double half", Format("{0}", 2.5), "2.5"},
        {"double negative quarter", Format("{0}", -0.25), "-0.25"},
        {"float keeps float digits", Format("{0}", 1.0f / 3.0f), "0.33333334"},
        {"double third", Format("{0}", 1.0 / 3.0), "0.3333333333333333"},
        {"vector3", Format("{0}", Vector3(1.5f, 2.5f, 0.0f)), "(1.5, 2.5, 0.0)"},
        {"vector2", Format("at {0}", Vector2(1.5f, 2.5f)), "at (1.5, 2.5)"},
        {"colour", Format("{0}", Color::red), "RGBA(1.000, 0.000, 0.000, 1.000)"},
        {"type with ToString", Format("{0}", Patient{"Kim"}), "Patient Kim"},
        {"free ToString next to the type", Format("{0}", EWard::Bone), "Bone"},
        {"D on a float prints it plainly", Format("{0:D3}", 2.5f), "2.5"},
        {"a format on text is ignored", Format("{0:N2}", text), "str"},
        {"unknown format prints plainly", Format("{0:X4}", 255), "255"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

// The calls are qualified because the ToString for EWard in the unnamed namespace hides the
// numeric overloads from an unqualified lookup here. NaN is compared as text, since as a number it
// is unequal even to itself.
TEST(Format, ToStringOfNumbers) {
    EXPECT_EQ(Engine::ToString(0.1f), "0.1");
    EXPECT_EQ(Engine::ToString(1.0f), "1");
    EXPECT_EQ(Engine::ToString(2.5), "2.5");
    EXPECT_EQ(Engine::ToString(-0.25), "-0.25");
    EXPECT_EQ(Engine::ToString(100.0f), "100");
    EXPECT_EQ(Engine::ToString(1e7f), "1E+07");
    EXPECT_EQ(Engine::ToString(std::numeric_limits<double>::quiet_NaN()), "NaN");
}

}  // namespace
}  // namespace Engine
