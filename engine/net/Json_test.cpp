#include "engine/net/Json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

namespace Engine {
namespace {

// Shapes of the service's reply records, trimmed to what the cases need.
struct Youtube {
    std::string link;
    std::string img;
    template <class V>
    void Describe(V& v) {
        v.Field("link", link);
        v.Field("img", img);
    }
};

struct App {
    std::string tbl_key;
    int32_t view_order = -1;
    std::string package_name;
    template <class V>
    void Describe(V& v) {
        v.Field("tbl_key", tbl_key);
        v.Field("view_order", view_order);
        v.Field("package_name", package_name);
    }
};

struct Init {
    int32_t force_code = 7;
    int64_t reset_popup = 0;
    uint64_t counter = 0;
    bool flag = false;
    double ratio = 0.5;
    template <class V>
    void Describe(V& v) {
        v.Field("force_code", force_code);
        v.Field("reset_popup", reset_popup);
        v.Field("counter", counter);
        v.Field("flag", flag);
        v.Field("ratio", ratio);
    }
};

struct InitData {
    std::string service_url = "default";
    int64_t time = 0;
    std::optional<Init> init;
    std::vector<App> apps;
    std::optional<Youtube> youtube;
    template <class V>
    void Describe(V& v) {
        v.Field("service_url", service_url);
        v.Field("time", time);
        v.Field("init", init);
        v.Field("apps", apps);
        v.Field("youtube", youtube);
    }
};

struct InitResponse {
    std::string success;
    std::optional<InitData> data;
    template <class V>
    void Describe(V& v) {
        v.Field("success", success);
        v.Field("data", data);
    }
};

using Check = void (*)(const InitResponse&);

struct ReadCase {
    const char* name;
    const char* text;
    Check check;
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

const ReadCase READ_CASES[] = {
    {"a full reply",
     R"({"success":"true","data":{"service_url":"http://t","time":1700000000123,
         "init":{"force_code":13,"reset_popup":2,"counter":3,"flag":true,"ratio":0.25},
         "apps":[{"tbl_key":"a1","view_order":2,"package_name":"p.one"},{"tbl_key":"a2","view_order":1}],
         "youtube":{"link":"http://y","img":"http://i"}}})",
     [](const InitResponse& r) {
         EXPECT_EQ(r.success, "true");
         ASSERT_TRUE(r.data);
         EXPECT_EQ(r.data->service_url, "http://t");
         EXPECT_EQ(r.data->time, 1700000000123);
         ASSERT_TRUE(r.data->init);
         EXPECT_EQ(r.data->init->force_code, 13);
         EXPECT_TRUE(r.data->init->flag);
         EXPECT_EQ(r.data->init->ratio, 0.25);
         ASSERT_EQ(r.data->apps.size(), 2u);
         EXPECT_EQ(r.data->apps[0].package_name, "p.one");
         EXPECT_EQ(r.data->apps[1].view_order, 1);
         EXPECT_EQ(r.data->apps[1].package_name, "");
         ASSERT_TRUE(r.data->youtube);
         EXPECT_EQ(r.data->youtube->img, "http://i");
     }},
    {"missing fields keep their defaults, missing nested records are absent", R"({"success":"true","data":{}})",
     [](const InitResponse& r) {
         ASSERT_TRUE(r.data);
         EXPECT_EQ(r.data->service_url, "default");
         EXPECT_FALSE(r.data->init);
         EXPECT_FALSE(r.data->youtube);
         EXPECT_TRUE(r.data->apps.empty());
     }},
    {"null reads as missing", R"({"success":null,"data":{"init":null,"apps":null,"time":null}})",
     [](const InitResponse& r) {
         EXPECT_EQ(r.success, "");
         ASSERT_TRUE(r.data);
         EXPECT_FALSE(r.data->init);
         EXPECT_TRUE(r.data->apps.empty());
         EXPECT_EQ(r.data->time, 0);
     }},
    {"a nested record present but empty keeps its defaults", R"({"data":{"init":{}}})",
     [](const InitResponse& r) {
         ASSERT_TRUE(r.data && r.data->init);
         EXPECT_EQ(r.data->init->force_code, 7);
         EXPECT_EQ(r.data->init->ratio, 0.5);
     }},
    {"extra members at every level are ignored",
     R"({"extra":[1,{"x":2}],"success":"true","data":{"unknown":{"deep":[]},"apps":[{"tbl_key":"k","more":true}]}})",
     [](const InitResponse& r) {
         ASSERT_TRUE(r.data);
         ASSERT_EQ(r.data->apps.size(), 1u);
         EXPECT_EQ(r.data->apps[0].tbl_key, "k");
     }},
    {"64-bit integers in their full range",
     R"({"data":{"time":9223372036854775807,"init":{"reset_popup":-9223372036854775808,"counter":18446744073709551615}}})",
     [](const InitResponse& r) {
         EXPECT_EQ(r.data->time, std::numeric_limits<int64_t>::max());
         EXPECT_EQ(r.data->init->reset_popup, std::numeric_limits<int64_t>::min());
         EXPECT_EQ(r.data->init->counter, std::numeric_limits<uint64_t>::max());
     }},
    {"success given as a boolean reads as its text", R"({"success":true})",
     [](const InitResponse& r) { EXPECT_EQ(r.success, "true"); }},
    {"numbers given as text",
     R"({"data":{"time":"1700000000123","init":{"force_code":" 13 ","counter":"42","ratio":"1.5"}}})",
     [](const InitResponse& r) {
         EXPECT_EQ(r.data->time, 1700000000123);
         EXPECT_EQ(r.data->init->force_code, 13);
         EXPECT_EQ(r.data->init->counter, 42u);
         EXPECT_EQ(r.data->init->ratio, 1.5);
     }},
    {"text given as a number", R"({"data":{"service_url":42,"apps":[{"tbl_key":1.5}]}})",
     [](const InitResponse& r) {
         EXPECT_EQ(r.data->service_url, "42");
         EXPECT_EQ(r.data->apps[0].tbl_key, "1.5");
     }},
    {"whole floats read as integers", R"({"data":{"time":1e3,"init":{"force_code":13.0}}})",
     [](const InitResponse& r) {
         EXPECT_EQ(r.data->time, 1000);
         EXPECT_EQ(r.data->init->force_code, 13);
     }},
    {"empty text for a number keeps the default", R"({"data":{"init":{"force_code":""}}})",
     [](const InitResponse& r) { EXPECT_EQ(r.data->init->force_code, 7); }},
    {"booleans as text or 0/1", R"({"data":{"init":{"flag":"True"}}})",
     [](const InitResponse& r) { EXPECT_TRUE(r.data->init->flag); }},
    {"null array items read as defaults", R"({"data":{"apps":[null,{"tbl_key":"b"}]}})",
     [](const InitResponse& r) {
         ASSERT_EQ(r.data->apps.size(), 2u);
         EXPECT_EQ(r.data->apps[0].view_order, -1);
         EXPECT_EQ(r.data->apps[1].tbl_key, "b");
     }},
};

class JsonReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JsonReadTest, ReadsTheRecord) {
    std::string error = "stale";
    std::optional<InitResponse> r = Json::Read<InitResponse>(GetParam().text, &error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(error, "");
    GetParam().check(*r);
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonReadTest, ::testing::ValuesIn(READ_CASES));

struct RejectCase {
    const char* name;
    std::string text;
    const char* error;  // exact start of the error text
    friend void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }
};

const RejectCase REJECT_CASES[] = {
    {"an HTML page", "<!DOCTYPE html><html><body>Bad Gateway</body></html>", "not valid JSON: parse error"},
    {"an empty body", "", "not valid JSON: the text is empty"},
    {"only white space", " \r\n", "not valid JSON: the text is empty"},
    {"cut off", R"({"success":"true","data":{)", "not valid JSON: parse error"},
    {"a top-level array", "[1,2]", "expected a JSON object, got an array"},
    {"a top-level text", R"("true")", "expected a JSON object, got text"},
    {"an object where an array belongs", R"({"data":{"apps":{}}})", "data.apps: expected an array, got an object"},
    {"text where a record belongs", R"({"data":{"init":"x"}})", "data.init: expected an object, got text"},
    {"a wrong array item", R"({"data":{"apps":[{},3]}})", "data.apps[1]: expected an object, got an integer"},
    {"an object where text belongs", R"({"success":{}})", "success: expected text, got an object"},
    {"int32 past its range", R"({"data":{"init":{"force_code":3000000000}}})",
     "data.init.force_code: out of range for this integer field: 3000000000"},
    {"int64 past its range", R"({"data":{"time":9223372036854775808}})",
     "data.time: out of range for this integer field: 9223372036854775808"},
    {"int64 past its range as text", R"({"data":{"time":"99999999999999999999"}})",
     "data.time: out of range for this integer field"},
    {"negative into unsigned", R"({"data":{"init":{"counter":-1}}})",
     "data.init.counter: out of range for this integer field: -1"},
    {"a fraction for an integer", R"({"data":{"init":{"force_code":1.5}}})",
     "data.init.force_code: expected an integer, got 1.5"},
    {"text that is no number", R"({"data":{"time":"soon"}})", "data.time: expected an integer, got text \"soon\""},
    {"a boolean for an integer", R"({"data":{"time":true}})", "data.time: expected an integer, got a boolean"},
    {"text that is no boolean", R"({"data":{"init":{"flag":"yes"}}})",
     "data.init.flag: expected a boolean, got text \"yes\""},
    {"invalid UTF-8", "{\"success\":\"\xC3\x28\"}", "not valid JSON: parse error"},
    {"a number out of range", R"({"data":{"init":{"force_code":1e999}}})",
     "not valid JSON: number overflow parsing '1e999'"},
};

class JsonRejectTest : public ::testing::TestWithParam<RejectCase> {};

TEST_P(JsonRejectTest, GivesNoRecordAndSaysWhy) {
    std::string error;
    EXPECT_FALSE(Json::Read<InitResponse>(GetParam().text, &error));
    EXPECT_TRUE(error.starts_with(GetParam().error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonRejectTest, ::testing::ValuesIn(REJECT_CASES));

TEST(JsonTest, DeeplyNestedTextIsAnErrorNotACrash) {
    const std::string deep = "{\"data\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    std::string error;
    EXPECT_FALSE(Json::Read<InitResponse>(deep, &error));
    EXPECT_EQ(error, "data: expected an object, got an array");
}

TEST(JsonTest, IsObjectTextAcceptsOnlyObjects) {
    EXPECT_TRUE(Json::IsObjectText(R"( {"a":1} )"));
    EXPECT_FALSE(Json::IsObjectText("{}x"));
    EXPECT_FALSE(Json::IsObjectText("[]"));
    EXPECT_FALSE(Json::IsObjectText(""));
}

// The upload form of the sound sheet: members in this order, floats and booleans as written.
struct SheetRow {
    std::string category1;
    std::string type;
    bool localize = false;
    float delay = 0;
    bool loop = false;
    float volume = 1;
    int32_t overlap = 0;
    std::string key;
    template <class V>
    void Describe(V& v) {
        v.Field("category1", category1);
        v.Field("type", type);
        v.Field("localize", localize);
        v.Field("delay", delay);
        v.Field("loop", loop);
        v.Field("volume", volume);
        v.Field("overlap", overlap);
        v.Field("key", key);
    }
};

struct Sheet {
    std::vector<SheetRow> datas;
    template <class V>
    void Describe(V& v) {
        v.Field("datas", datas);
    }
};

struct Numbers {
    double d = 0;
    float f = 0;
    int64_t lo = 0;
    uint64_t hi = 0;
    std::optional<Youtube> absent;
    std::optional<Youtube> present;
    std::string text;
    template <class V>
    void Describe(V& v) {
        v.Field("d", d);
        v.Field("f", f);
        v.Field("lo", lo);
        v.Field("hi", hi);
        v.Field("absent", absent);
        v.Field("present", present);
        v.Field("text", text);
    }
};

TEST(JsonWriteTest, KeepsDeclaredOrderWithFloatsAndBooleansAsWritten) {
    Sheet sheet;
    sheet.datas.push_back({"Cold", "Effect", true, 0.1f, false, 0.7f, 2, "cold_sneeze"});
    sheet.datas.push_back({"Cold", "UI", false, 1.0f / 3.0f, true, 1.0f, 0, "button"});
    EXPECT_EQ(Json::Write(sheet),
              R"({"datas":[{"category1":"Cold","type":"Effect","localize":true,"delay":0.1,"loop":false,"volume":0.7,)"
              R"("overlap":2,"key":"cold_sneeze"},{"category1":"Cold","type":"UI","localize":false,"delay":0.33333334,)"
              R"("loop":true,"volume":1,"overlap":0,"key":"button"}]})");
}

struct WriteCase {
    const char* name;
    Numbers value;
    const char* expected;
    friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }
};

Numbers MakeNumbers(double d, float f, int64_t lo, uint64_t hi, std::string text, bool withPresent = false) {
    Numbers n;
    n.d = d;
    n.f = f;
    n.lo = lo;
    n.hi = hi;
    n.text = std::move(text);
    if (withPresent) n.present = Youtube{"l", "i"};
    return n;
}

const WriteCase WRITE_CASES[] = {
    {"shortest round-trip numbers", MakeNumbers(0.1, 1e20f, -1, 0, ""),
     R"({"d":0.1,"f":1e+20,"lo":-1,"hi":0,"text":""})"},
    {"64-bit extremes",
     MakeNumbers(-2.5e-300, -0.0f, std::numeric_limits<int64_t>::min(), std::numeric_limits<uint64_t>::max(), ""),
     R"({"d":-2.5e-300,"f":-0,"lo":-9223372036854775808,"hi":18446744073709551615,"text":""})"},
    {"non-finite numbers as null",
     MakeNumbers(std::numeric_limits<double>::infinity(), std::numeric_limits<float>::quiet_NaN(), 0, 0, ""),
     R"({"d":null,"f":null,"lo":0,"hi":0,"text":""})"},
    {"present optional written, absent left out", MakeNumbers(1, 2, 3, 4, "", true),
     R"({"d":1,"f":2,"lo":3,"hi":4,"present":{"link":"l","img":"i"},"text":""})"},
    {"text escaped, UTF-8 kept", MakeNumbers(0, 0, 0, 0, "a\"b\\c\nd\x01\xED\x95\x9C"),
     R"({"d":0,"f":0,"lo":0,"hi":0,"text":"a\"b\\c\nd\u0001)"
     "\xED\x95\x9C"
     R"("})"},
    {"broken UTF-8 replaced", MakeNumbers(0, 0, 0, 0, "x\xC3"),
     R"({"d":0,"f":0,"lo":0,"hi":0,"text":"x)"
     "\xEF\xBF\xBD"
     R"("})"},
};

class JsonWriteCaseTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(JsonWriteCaseTest, WritesExactly) { EXPECT_EQ(Json::Write(GetParam().value), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Cases, JsonWriteCaseTest, ::testing::ValuesIn(WRITE_CASES));

TEST(JsonWriteTest, WhatIsWrittenReadsBackExactly) {
    Numbers n = MakeNumbers(0.1 + 0.2, 16777217.0f / 3.0f, std::numeric_limits<int64_t>::min() + 1, 1ull << 63,
                            "\xED\x95\x9C \"q\"", true);
    std::string error;
    std::optional<Numbers> back = Json::Read<Numbers>(Json::Write(n), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->d, n.d);
    EXPECT_EQ(back->f, n.f);
    EXPECT_EQ(back->lo, n.lo);
    EXPECT_EQ(back->hi, n.hi);
    EXPECT_EQ(back->text, n.text);
    EXPECT_FALSE(back->absent);
    ASSERT_TRUE(back->present);
    EXPECT_EQ(back->present->img, "i");
}

}  // namespace
}  // namespace Engine
