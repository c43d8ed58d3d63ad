/*
 * Runs ParseJsonFile over a table of texts and checks, for each, whether a document comes back and
 * the exact message left in error.
 */
#include "engine/assets/JsonFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace Engine {
namespace {

std::string Lists(int levels) {
    return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']');
}

// Objects(2) gives {"a":{"a":1}}: the 1 is the innermost value, and each level adds one closing
// brace.
std::string Objects(int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += "{\"a\":";
    return s + "1" + std::string(static_cast<size_t>(levels), '}');
}

struct JsonCase {
    const char* name;
    std::string text;
    std::string error;  // empty: the text reads
    friend void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.name; }
};

TEST(JsonFile, EveryFaultOfTheParserIsAMessageNeverAThrow) {
    // The parser counts the outermost bracket as depth 0, so 256 lists end at depth 255 and pass,
    // while the 257th opens at depth 256 and is refused.
    const JsonCase cases[] = {
        {"comments", "// a scene\n{\"a\": [1, /* two */ 2]}", ""},
        {"bad syntax", "{\"a\": }",
         "parse error at line 1, column 7: syntax error while parsing value - unexpected '}'; expected '[', '{', or a "
         "literal"},
        {"number out of range", R"({"x":1e999})", "number overflow parsing '1e999'"},
        {"negative number out of range", "[-1e400]", "number overflow parsing '-1e400'"},
        {"as deep as a file may nest", Lists(MAX_JSON_NESTING), ""},
        {"one level deeper", Lists(MAX_JSON_NESTING + 1), "nested deeper than 256 levels"},
        {"10,000 levels of objects", Objects(10000), "nested deeper than 256 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto doc = ParseJsonFile(c.text, error);
        EXPECT_EQ(doc.has_value(), c.error.empty());
        // A text that reads leaves error empty, so one comparison serves both outcomes.
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace Engine
