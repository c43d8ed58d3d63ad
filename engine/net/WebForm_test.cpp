/*
 * Pins down the wire format of a form body from both sides: Encoded() is compared with literal
 * strings, and Parse() with the fields that went in or with the looser input it accepts.
 */
#include "engine/net/WebForm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace Engine {
namespace {

using Fields = std::vector<WebForm::Field>;

TEST(WebFormTest, EncodesFieldsInTheOrderAdded) {
    WebForm form;
    form.AddField("title", "emma");
    form.AddField("shelf", "novels");
    form.AddField("language", "english");
    form.AddField("edition", "1.0.3");
    form.AddField("copies", 13);
    EXPECT_EQ(form.Encoded(), "title=emma&shelf=novels&language=english&edition=1.0.3&copies=13");
}

TEST(WebFormTest, PercentEncodesNamesAndValues) {
    WebForm form;
    form.AddField("text", "good game & fun = 100%");
    // Escaping works on UTF-8 bytes: these three characters take three bytes each and leave as
    // nine escapes.
    form.AddField("a b", "\xEC\xA2\x8B\xEC\x95\x84\xEC\x9A\x94");  // Korean
    form.AddField("empty", "");
    EXPECT_EQ(form.Encoded(), "text=good%20game%20%26%20fun%20%3D%20100%25&a%20b=%EC%A2%8B%EC%95%84%EC%9A%94&empty=");
}

TEST(WebFormTest, IntegersGoOutAsDecimalText) {
    WebForm form;
    form.AddField("min", std::numeric_limits<int64_t>::min());
    form.AddField("max", std::numeric_limits<uint64_t>::max());
    form.AddField("neg", -5);
    EXPECT_EQ(form.Encoded(), "min=-9223372036854775808&max=18446744073709551615&neg=-5");
}

TEST(WebFormTest, ParseReadsAnEncodedBodyBackInOrder) {
    WebForm form;
    form.AddField("z", "last & first");
    // The literal plus must leave as an escape, because Parse would read a bare one as a space.
    form.AddField("a", "1+1=2");
    form.AddField("z", "again");
    const WebForm back = WebForm::Parse(form.Encoded());
    EXPECT_EQ(back.fields(), form.fields());
    EXPECT_EQ(back.Find("z"), "last & first");
    EXPECT_EQ(back.Find("missing"), std::nullopt);
}

TEST(WebFormTest, ParseAcceptsPlusForSpaceAndBareNames) {
    // The empty piece between the two ampersands yields no field, while flag and b= both keep an
    // empty value.
    EXPECT_EQ(WebForm::Parse("a=x+y&&flag&b=").fields(), (Fields{{"a", "x y"}, {"flag", ""}, {"b", ""}}));
}

}  // namespace
}  // namespace Engine
