/*
 * Checks what JsonTree reads and how it refuses, by way of Parse, Root and the Value lookups. The
 * first test reads one document that holds every type of value and checks types, numbers, decoded
 * text and order. The second runs a table of broken texts and looks for the expected words in each
 * error, then tries the deepest nesting that is allowed. Some cases spell out line and column, so
 * they also hold the parser to where its cursor stands when it fails.
 */
#include "engine/skeleton/JsonTree.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine {
namespace {

TEST(JsonTree, ReadsValuesMembersAndEscapes) {
    // Must stay alive as long as the tree, which points into it. The raw literal lets the
    // backslashes reach the parser as escapes.
    const std::string text = R"( { "a": [1, -2.5e2, true, false, null, "x"], "o": { "k": "v", "k": "last" },
        "esc": "q\"b\\s\/n\nt\tu\u00e9\ud83d\ude00", "kor": "병원", "empty": {}, "none": [] } )";
    JsonTree tree;
    std::string error;
    ASSERT_TRUE(tree.Parse(text, error)) << error;
    const JsonTree::Value root = tree.Root();
    ASSERT_TRUE(root.IsObject());
    // Counts the root's own members only, not the values nested in them.
    EXPECT_EQ(root.size(), 6u);

    const JsonTree::Value a = root.Member("a");
    ASSERT_TRUE(a.IsArray());
    const char* types[] = {"number", "number", "boolean", "boolean", "null", "string"};
    size_t i = 0;
    for (JsonTree::Value v : a) EXPECT_STREQ(v.TypeName(), types[i++]);
    // Without this, a loop that ended early would still pass.
    EXPECT_EQ(i, 6u);
    EXPECT_DOUBLE_EQ((*a.begin()).Number(), 1.0);
    EXPECT_DOUBLE_EQ((*++a.begin()).Number(), -250.0);

    // A repeated member: the later one counts, as other readers of these files take it.
    EXPECT_EQ(root.Member("o").Member("k").Text(), "last");
    EXPECT_EQ(root.Member("esc").Text(), "q\"b\\s/n\nt\tu\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(root.Member("kor").Text(), "병원");
    EXPECT_EQ(root.Member("empty").size(), 0u);
    EXPECT_TRUE(root.Member("none").IsArray());
    EXPECT_FALSE(root.Member("missing"));
    EXPECT_FALSE(a.Member("a"));  // not an object
    // Member names stay readable while iterating.
    std::string keys;
    for (JsonTree::Value m : root) keys += std::string(m.Key()) + ",";
    EXPECT_EQ(keys, "a,o,esc,kor,empty,none,");
}

struct BrokenCase {
    const char* name;
    // A std::string because the depth cases are built at run time.
    std::string text;
    const char* says;  // part of the error, position included
};

TEST(JsonTree, RefusesWhatIsNotOneJsonValueAndSaysWhere) {
    const BrokenCase cases[] = {
        {"empty", "", "the text ends where a value is due at line 1, column 1"},
        {"number_beyond_double", R"({"x":1e999})", "number 1e999 out of range at line 1, column 6"},
        {"negative_beyond_double", "[\n -1e400]", "number -1e400 out of range at line 2, column 2"},
        {"leading_zero", "[01]", "expected ',' or ']' at line 1, column 3"},
        {"bare_dot", "[.5]", "expected a value"},
        {"no_fraction_digits", "[1.]", "expected a digit after '.'"},
        {"no_exponent_digits", "[1e+]", "expected a digit in the exponent"},
        {"nan_word", "[NaN]", "expected a value"},
        {"trailing_comma", R"({"a":1,})", "expected a member name in quotes"},
        {"missing_colon", R"({"a" 1})", "expected ':' after a member name"},
        {"unclosed", R"({"a":[1,2)", "expected ',' or ']'"},
        {"text_after_value", "{} {}", "more text after the end of the value at line 1, column 4"},
        {"unknown_escape", R"(["\q"])", "an unknown escape in a string"},
        {"lone_surrogate", R"(["\ud800x"])", "a lone surrogate"},
        {"control_character", "[\"a\tb\"]", "a control character inside a string"},
        {"not_utf8", "[\"\xC3\x28\"]", "a string that is not UTF-8"},
        {"overlong_utf8", "[\"\xC0\xAF\"]", "a string that is not UTF-8"},
        {"unterminated_string", R"(["abc)", "the text ends inside a string"},
        {"too_deep", std::string(JsonTree::MAX_DEPTH + 1, '['), "nested deeper than 256 levels"},
        {"far_too_deep", std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 256 levels"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        JsonTree tree;
        std::string error;
        EXPECT_FALSE(tree.Parse(c.text, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // A refused text must leave no partial tree behind.
        EXPECT_FALSE(tree.Root());
    }
    // Exactly as deep as allowed still reads.
    JsonTree tree;
    std::string error;
    // The last bracket opens with 255 already open, just under the limit; the too_deep case has
    // one more.
    const std::string deepest = std::string(JsonTree::MAX_DEPTH, '[') + std::string(JsonTree::MAX_DEPTH, ']');
    EXPECT_TRUE(tree.Parse(deepest, error)) << error;
}

}  // namespace
}  // namespace Engine
