/*
 * Checks form parsing from the outside: a table of bodies with the pairs expected from each, then
 * the lookup of a repeated name. Decoding is reached only through ParseFormBody here, so a failing
 * row may come from the splitting or from the decoding.
 */
#include "devtools/service_standin/FormBody.h"

#include <gtest/gtest.h>

namespace ServiceStandin {
namespace {

TEST(FormBody, SplitsAndDecodesFieldsInOrder) {
    struct Case {
        // Printed when the row fails, since all rows share one assertion.
        const char* name;
        const char* body;
        FormFields expected;
    } cases[] = {
        {"base form keeps order",
         "package_name=test.tovix.app&os=android&language=korean&version=1.0.3&code=13",
         {{"package_name", "test.tovix.app"},
          {"os", "android"},
          {"language", "korean"},
          {"version", "1.0.3"},
          {"code", "13"}}},
        {"order is arrival, not alphabetical", "z=1&a=2&m=3", {{"z", "1"}, {"a", "2"}, {"m", "3"}}},
        {"plus is a space", "text=very+good+game", {{"text", "very good game"}}},
        {"percent escapes, both cases", "text=a%20b%2Bc%2bd%26e%3Df", {{"text", "a b+c+d&e=f"}}},
        {"multi-byte text", "text=%EC%A2%8B%EC%95%84%EC%9A%94", {{"text", "\xEC\xA2\x8B\xEC\x95\x84\xEC\x9A\x94"}}},
        {"encoded name", "last%5Fkey=0", {{"last_key", "0"}}},
        {"empty value", "popup_package=&home=1", {{"popup_package", ""}, {"home", "1"}}},
        {"name without equals", "flag&x=1", {{"flag", ""}, {"x", "1"}}},
        {"value holding equals", "a=b=c", {{"a", "b=c"}}},
        {"repeated name kept twice", "a=1&a=2", {{"a", "1"}, {"a", "2"}}},
        {"empty segments skipped", "&a=1&&b=2&", {{"a", "1"}, {"b", "2"}}},
        {"broken escapes kept as sent", "a=100%&b=%zz&c=%4", {{"a", "100%"}, {"b", "%zz"}, {"c", "%4"}}},
        {"empty body", "", {}},
    };
    for (const Case& c : cases) {
        // EXPECT rather than ASSERT lets the remaining rows run after a failure. Comparing whole
        // vectors covers order and count, so a dropped or swapped pair fails too.
        EXPECT_EQ(ParseFormBody(c.body), c.expected) << c.name;
    }
}

TEST(FormBody, FindFieldTakesTheFirstOfARepeatedName) {
    FormFields fields = ParseFormBody("count=20&last_key=app-3&count=5");
    // Ends the test here on a null result, which the next line would dereference.
    ASSERT_NE(FindField(fields, "count"), nullptr);
    EXPECT_EQ(*FindField(fields, "count"), "20");
    EXPECT_EQ(*FindField(fields, "last_key"), "app-3");
    EXPECT_EQ(FindField(fields, "missing"), nullptr);
}

}  // namespace
}  // namespace ServiceStandin
