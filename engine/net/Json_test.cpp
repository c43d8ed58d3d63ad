/*
 * Checks how JSON text becomes typed records and how records become text again. Plain structs list
 * their fields in a templated Describe, and Json::Read and Json::Write work from that list, so the
 * same struct can serve both directions. Tables of rows feed the parameterized tests: a row pairs
 * input with a function that inspects the record, with the start of an error message, or a filled
 * struct with its exact output. Standalone tests cover deep nesting, object detection, field order
 * and a full round trip.
 */
#include "engine/net/Json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

namespace Engine {
namespace {

// A library's catalogue as a web service might send it: nested records, arrays, optional parts.
struct Link {
    std::string href;
    std::string caption;
    // Not const, because reading assigns through the references handed to Field. Link is read as
    // part of Reply and both written and read as part of Numbers, all through this one list.
    template <class V>
    void Describe(V& v) {
        v.Field("href", href);
        v.Field("caption", caption);
    }
};

struct Book {
    std::string id;
    // Non-zero on purpose of the tests: a null array item must come out as -1, which a merely
    // zeroed struct would not give.
    int32_t shelf_order = -1;
    std::string title;
    template <class V>
    void Describe(V& v) {
        v.Field("id", id);
        v.Field("shelf_order", shelf_order);
        v.Field("title", title);
    }
};

// Holds one field of each scalar kind the read tests cover: signed 32-bit, signed and unsigned
// 64-bit, boolean and double.
struct Stats {
    // The 7 here and the 0.5 of rating let a case tell "default kept" from "set to zero", as with
    // {"stats":{}}.
    int32_t copies = 7;
    int64_t since = 0;
    uint64_t loans = 0;
    bool rare = false;
    double rating = 0.5;
    template <class V>
    void Describe(V& v) {
        v.Field("copies", copies);
        v.Field("since", since);
        v.Field("loans", loans);
        v.Field("rare", rare);
        v.Field("rating", rating);
    }
};

struct Catalogue {
    std::string name = "default";
    int64_t updated = 0;
    // An optional record keeps absence visible: missing or null gives no value, while {} gives a
    // Stats with its defaults. The vector below makes no such distinction, so a null list is
    // simply empty.
    std::optional<Stats> stats;
    std::vector<Book> books;
    std::optional<Link> link;
    // The names given here are the keys in the text and also the steps of the path in error
    // messages, such as catalogue.stats.copies. Renaming one changes both.
    template <class V>
    void Describe(V& v) {
        v.Field("name", name);
        v.Field("updated", updated);
        v.Field("stats", stats);
        v.Field("books", books);
        v.Field("link", link);
    }
};

struct Reply {
    std::string status;
    std::optional<Catalogue> catalogue;
    template <class V>
    void Describe(V& v) {
        v.Field("status", status);
        v.Field("catalogue", catalogue);
    }
};

using Check = void (*)(const Reply&);

struct ReadCase {
    const char* name;
    const char* text;
    // A plain function pointer, so the lambdas in the table can't capture anything and must work
    // from the Reply alone.
    Check check;
    // googletest finds this by argument-dependent lookup and prints the row's name in test output
    // instead of the struct's raw bytes.
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

// Raw literals keep their line breaks, so the first row also feeds white space between tokens to
// the parser.
const ReadCase READ_CASES[] = {
    {"a full reply",
     R"({"status":"true","catalogue":{"name":"City library","updated":1700000000123,
         "stats":{"copies":13,"since":2,"loans":3,"rare":true,"rating":0.25},
         "books":[{"id":"a1","shelf_order":2,"title":"Emma"},{"id":"a2","shelf_order":1}],
         "link":{"href":"http://y","caption":"cover"}}})",
     [](const Reply& r) {
         EXPECT_EQ(r.status, "true");
         // A failed ASSERT leaves just this lambda, not the test that called it. That is enough to
         // guard the dereferences below, since the check is the test's last step.
         ASSERT_TRUE(r.catalogue);
         EXPECT_EQ(r.catalogue->name, "City library");
         EXPECT_EQ(r.catalogue->updated, 1700000000123);
         ASSERT_TRUE(r.catalogue->stats);
         EXPECT_EQ(r.catalogue->stats->copies, 13);
         EXPECT_TRUE(r.catalogue->stats->rare);
         // 0.25 is exact in binary, so plain equality is right here.
         EXPECT_EQ(r.catalogue->stats->rating, 0.25);
         ASSERT_EQ(r.catalogue->books.size(), 2u);
         EXPECT_EQ(r.catalogue->books[0].title, "Emma");
         EXPECT_EQ(r.catalogue->books[1].shelf_order, 1);
         // The second book's text has no title, so the field stays as constructed.
         EXPECT_EQ(r.catalogue->books[1].title, "");
         ASSERT_TRUE(r.catalogue->link);
         EXPECT_EQ(r.catalogue->link->caption, "cover");
     }},
    {"missing fields keep their defaults, missing nested records are absent", R"({"status":"true","catalogue":{}})",
     [](const Reply& r) {
         ASSERT_TRUE(r.catalogue);
         EXPECT_EQ(r.catalogue->name, "default");
         EXPECT_FALSE(r.catalogue->stats);
         EXPECT_FALSE(r.catalogue->link);
         EXPECT_TRUE(r.catalogue->books.empty());
     }},
    {"null reads as missing", R"({"status":null,"catalogue":{"stats":null,"books":null,"updated":null}})",
     [](const Reply& r) {
         EXPECT_EQ(r.status, "");
         ASSERT_TRUE(r.catalogue);
         EXPECT_FALSE(r.catalogue->stats);
         EXPECT_TRUE(r.catalogue->books.empty());
         // Null for a plain number is not an error; the field is left at its initial 0.
         EXPECT_EQ(r.catalogue->updated, 0);
     }},
    {"a nested record present but empty keeps its defaults", R"({"catalogue":{"stats":{}}})",
     [](const Reply& r) {
         ASSERT_TRUE(r.catalogue && r.catalogue->stats);
         EXPECT_EQ(r.catalogue->stats->copies, 7);
         EXPECT_EQ(r.catalogue->stats->rating, 0.5);
     }},
    {"extra members at every level are ignored",
     R"({"extra":[1,{"x":2}],"status":"true","catalogue":{"unknown":{"deep":[]},"books":[{"id":"k","more":true}]}})",
     [](const Reply& r) {
         ASSERT_TRUE(r.catalogue);
         ASSERT_EQ(r.catalogue->books.size(), 1u);
         EXPECT_EQ(r.catalogue->books[0].id, "k");
     }},
    {"64-bit integers in their full range",
     R"({"catalogue":{"updated":9223372036854775807,"stats":{"since":-9223372036854775808,"loans":18446744073709551615}}})",
     [](const Reply& r) {
         // 9223372036854775807 has no exact double; it would round up to 9223372036854775808.
         // Equality therefore holds only if the digits never pass through a double.
         EXPECT_EQ(r.catalogue->updated, std::numeric_limits<int64_t>::max());
         EXPECT_EQ(r.catalogue->stats->since, std::numeric_limits<int64_t>::min());
         // This is above the int64 maximum, so it needs an unsigned path of its own.
         EXPECT_EQ(r.catalogue->stats->loans, std::numeric_limits<uint64_t>::max());
     }},
    {"status given as a boolean reads as its text", R"({"status":true})",
     [](const Reply& r) { EXPECT_EQ(r.status, "true"); }},
    {"numbers given as text",
     R"({"catalogue":{"updated":"1700000000123","stats":{"copies":" 13 ","loans":"42","rating":"1.5"}}})",
     [](const Reply& r) {
         EXPECT_EQ(r.catalogue->updated, 1700000000123);
         // The text is " 13 ": spaces around the digits are accepted.
         EXPECT_EQ(r.catalogue->stats->copies, 13);
         EXPECT_EQ(r.catalogue->stats->loans, 42u);
         EXPECT_EQ(r.catalogue->stats->rating, 1.5);
     }},
    {"text given as a number", R"({"catalogue":{"name":42,"books":[{"id":1.5}]}})",
     [](const Reply& r) {
         EXPECT_EQ(r.catalogue->name, "42");
         EXPECT_EQ(r.catalogue->books[0].id, "1.5");
     }},
    {"whole floats read as integers", R"({"catalogue":{"updated":1e3,"stats":{"copies":13.0}}})",
     [](const Reply& r) {
         // 1e3 is written as a float but its value is whole, so it fits an integer field. The
         // reject table has the counterpart, 1.5, which does not.
         EXPECT_EQ(r.catalogue->updated, 1000);
         EXPECT_EQ(r.catalogue->stats->copies, 13);
     }},
    {"empty text for a number keeps the default", R"({"catalogue":{"stats":{"copies":""}}})",
     [](const Reply& r) { EXPECT_EQ(r.catalogue->stats->copies, 7); }},
    {"booleans as text or 0/1", R"({"catalogue":{"stats":{"rare":"True"}}})",
     [](const Reply& r) { EXPECT_TRUE(r.catalogue->stats->rare); }},
    {"null array items read as defaults", R"({"catalogue":{"books":[null,{"id":"b"}]}})",
     [](const Reply& r) {
         // The null still takes its place in the list, so the book with id "b" stays at index 1.
         ASSERT_EQ(r.catalogue->books.size(), 2u);
         EXPECT_EQ(r.catalogue->books[0].shelf_order, -1);
         EXPECT_EQ(r.catalogue->books[1].id, "b");
     }},
};

class JsonReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JsonReadTest, ReadsTheRecord) {
    // Starts non-empty so that the comparison below proves a successful read clears the caller's
    // old message.
    std::string error = "stale";
    std::optional<Reply> r = Json::Read<Reply>(GetParam().text, &error);
    // Must be an ASSERT: the check below dereferences r, and the message shows why the read
    // failed.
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

// Faults of the whole text carry no path, while a wrong value is named by its path with zero-based
// indexes: in [{},3] the 3 is books[1]. Range rows step outside the field's type, as 3000000000
// does against the int32 maximum 2147483647. In the UTF-8 row, \xC3 opens a two-byte sequence and
// \x28 is no continuation byte.
const RejectCase REJECT_CASES[] = {
    {"an HTML page", "<!DOCTYPE html><html><body>Bad Gateway</body></html>", "not valid JSON: parse error"},
    {"an empty body", "", "not valid JSON: the text is empty"},
    {"only white space", " \r\n", "not valid JSON: the text is empty"},
    {"cut off", R"({"status":"true","catalogue":{)", "not valid JSON: parse error"},
    {"a top-level array", "[1,2]", "expected a JSON object, got an array"},
    {"a top-level text", R"("true")", "expected a JSON object, got text"},
    {"an object where an array belongs", R"({"catalogue":{"books":{}}})",
     "catalogue.books: expected an array, got an object"},
    {"text where a record belongs", R"({"catalogue":{"stats":"x"}})", "catalogue.stats: expected an object, got text"},
    {"a wrong array item", R"({"catalogue":{"books":[{},3]}})",
     "catalogue.books[1]: expected an object, got an integer"},
    {"an object where text belongs", R"({"status":{}})", "status: expected text, got an object"},
    {"int32 past its range", R"({"catalogue":{"stats":{"copies":3000000000}}})",
     "catalogue.stats.copies: out of range for this integer field: 3000000000"},
    {"int64 past its range", R"({"catalogue":{"updated":9223372036854775808}})",
     "catalogue.updated: out of range for this integer field: 9223372036854775808"},
    {"int64 past its range as text", R"({"catalogue":{"updated":"99999999999999999999"}})",
     "catalogue.updated: out of range for this integer field"},
    {"negative into unsigned", R"({"catalogue":{"stats":{"loans":-1}}})",
     "catalogue.stats.loans: out of range for this integer field: -1"},
    {"a fraction for an integer", R"({"catalogue":{"stats":{"copies":1.5}}})",
     "catalogue.stats.copies: expected an integer, got 1.5"},
    {"text that is no number", R"({"catalogue":{"updated":"soon"}})",
     "catalogue.updated: expected an integer, got text \"soon\""},
    {"a boolean for an integer", R"({"catalogue":{"updated":true}})",
     "catalogue.updated: expected an integer, got a boolean"},
    {"text that is no boolean", R"({"catalogue":{"stats":{"rare":"yes"}}})",
     "catalogue.stats.rare: expected a boolean, got text \"yes\""},
    {"invalid UTF-8", "{\"status\":\"\xC3\x28\"}", "not valid JSON: parse error"},
    {"a number out of range", R"({"catalogue":{"stats":{"copies":1e999}}})",
     "not valid JSON: number overflow parsing '1e999'"},
};

class JsonRejectTest : public ::testing::TestWithParam<RejectCase> {};

TEST_P(JsonRejectTest, GivesNoRecordAndSaysWhy) {
    std::string error;
    EXPECT_FALSE(Json::Read<Reply>(GetParam().text, &error));
    // Compares the start alone, so a row may leave out the tail of a message, as the row with an
    // int64 given as text does.
    EXPECT_TRUE(error.starts_with(GetParam().error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonRejectTest, ::testing::ValuesIn(REJECT_CASES));

TEST(JsonTest, DeeplyNestedTextIsAnErrorNotACrash) {
    // One stack frame per level would mean 100000 of them, whether in parsing or in freeing the
    // result. The brackets balance, so the text is valid JSON and the expected error is the type
    // mismatch at catalogue, not a parse error.
    const std::string deep = "{\"catalogue\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    std::string error;
    EXPECT_FALSE(Json::Read<Reply>(deep, &error));
    EXPECT_EQ(error, "catalogue: expected an object, got an array");
}

TEST(JsonTest, IsObjectTextAcceptsOnlyObjects) {
    EXPECT_TRUE(Json::IsObjectText(R"( {"a":1} )"));
    // A valid object followed by anything but white space is refused; the line above shows that
    // surrounding spaces are fine.
    EXPECT_FALSE(Json::IsObjectText("{}x"));
    EXPECT_FALSE(Json::IsObjectText("[]"));
    EXPECT_FALSE(Json::IsObjectText(""));
}

// A playlist as an upload form: members in this order, floats and booleans as written.
struct Track {
    std::string album;
    std::string genre;
    bool live = false;
    float delay = 0;
    bool repeat = false;
    float volume = 1;
    int32_t plays = 0;
    std::string id;
    template <class V>
    void Describe(V& v) {
        v.Field("album", album);
        v.Field("genre", genre);
        v.Field("live", live);
        v.Field("delay", delay);
        v.Field("repeat", repeat);
        v.Field("volume", volume);
        v.Field("plays", plays);
        v.Field("id", id);
    }
};

struct Playlist {
    std::vector<Track> tracks;
    template <class V>
    void Describe(V& v) {
        v.Field("tracks", tracks);
    }
};

// Pairs a double with a float and a signed with an unsigned 64-bit integer, since each needs its
// own formatting. The two optionals share a type, so the output differs by presence alone.
struct Numbers {
    double d = 0;
    float f = 0;
    int64_t lo = 0;
    uint64_t hi = 0;
    // MakeNumbers leaves this unset, so no expected text contains an "absent" key.
    std::optional<Link> absent;
    std::optional<Link> present;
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
    Playlist playlist;
    playlist.tracks.push_back({"Blue", "Jazz", true, 0.1f, false, 0.7f, 2, "so_what"});
    // 1.0f / 3.0f must print as 0.33333334, the shortest digits that give the same float back.
    // Widened to double first, it would print as 0.3333333432674408. The whole 1.0f prints as 1,
    // with no fraction.
    playlist.tracks.push_back({"Blue", "Swing", false, 1.0f / 3.0f, true, 1.0f, 0, "take_five"});
    EXPECT_EQ(Json::Write(playlist),
              R"({"tracks":[{"album":"Blue","genre":"Jazz","live":true,"delay":0.1,"repeat":false,"volume":0.7,)"
              R"("plays":2,"id":"so_what"},{"album":"Blue","genre":"Swing","live":false,"delay":0.33333334,)"
              R"("repeat":true,"volume":1,"plays":0,"id":"take_five"}]})");
}

struct WriteCase {
    const char* name;
    Numbers value;
    const char* expected;
    friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }
};

// Sets every field but absent; present is filled on request with href "l" and caption "i".
Numbers MakeNumbers(double d, float f, int64_t lo, uint64_t hi, std::string text, bool withPresent = false) {
    Numbers n;
    n.d = d;
    n.f = f;
    n.lo = lo;
    n.hi = hi;
    n.text = std::move(text);
    if (withPresent) n.present = Link{"l", "i"};
    return n;
}

// JSON has no infinity or NaN, hence null, while negative zero keeps its sign as -0. Bytes such as
// \xED\x95\x9C sit in ordinary literals between the raw ones because raw literals don't process
// escapes. A lone \xC3 is an unfinished sequence and becomes \xEF\xBF\xBD, the UTF-8 form of
// U+FFFD.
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
     R"({"d":1,"f":2,"lo":3,"hi":4,"present":{"href":"l","caption":"i"},"text":""})"},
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

// GetParam() gives a const record although Describe is not const, so Write has to accept const
// input.
TEST_P(JsonWriteCaseTest, WritesExactly) { EXPECT_EQ(Json::Write(GetParam().value), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Cases, JsonWriteCaseTest, ::testing::ValuesIn(WRITE_CASES));

TEST(JsonWriteTest, WhatIsWrittenReadsBackExactly) {
    // Values that lose something if a digit is dropped: 0.1 + 0.2 is 0.30000000000000004, and
    // 16777217.0f rounds to 16777216, whose third is stored as 5592405.5. 1ull << 63 is one more
    // than an int64 can hold.
    Numbers n = MakeNumbers(0.1 + 0.2, 16777217.0f / 3.0f, std::numeric_limits<int64_t>::min() + 1, 1ull << 63,
                            "\xED\x95\x9C \"q\"", true);
    std::string error;
    std::optional<Numbers> back = Json::Read<Numbers>(Json::Write(n), &error);
    ASSERT_TRUE(back) << error;
    // Exact equality on purpose of the round trip: EXPECT_DOUBLE_EQ would let through a value a
    // few units off in the last place.
    EXPECT_EQ(back->d, n.d);
    EXPECT_EQ(back->f, n.f);
    EXPECT_EQ(back->lo, n.lo);
    EXPECT_EQ(back->hi, n.hi);
    EXPECT_EQ(back->text, n.text);
    // The writer left the key out and the reader takes a missing key as no value, so absence
    // survives both steps.
    EXPECT_FALSE(back->absent);
    ASSERT_TRUE(back->present);
    EXPECT_EQ(back->present->caption, "i");
}

}  // namespace
}  // namespace Engine
