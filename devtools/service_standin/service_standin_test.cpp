// The stand-in as the game meets it: a child process on a free port, spoken to over real HTTP.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "devtools/service_standin/CannedReplies.h"
#include "devtools/service_standin/StandinChild.h"

namespace ServiceStandin {
namespace {

using namespace std::chrono_literals;
using Value = nlohmann::json;

constexpr const char* FORM = "application/x-www-form-urlencoded";
// Code 13 and version 1.0.3 are the caller's own build; the forced-update cases below expect
// values just above them, 14 and 1.0.10.
const std::string BASE_FORM = "package_name=test.tovix.app&os=android&language=english&version=1.0.3&code=13";
// The log calls name their fields differently: "package" and "country" where the other calls send
// "package_name" and "language".
const std::string LOG_FORM = "package=test.tovix.app&os=android&country=english";
constexpr std::int64_t HOUR_MS = 3600000;

// Port 0 gives each child its own free port, so tests can run side by side. Cases that need
// another port or data directory build their list by hand.
std::vector<std::string> Args(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--port", "0", "--data", SERVICE_DATA_DIR};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// Suite, test, tag and process id keep parallel runs apart. A leftover file is deleted because its
// lines would be counted by WaitForRecordLines. Call it only inside a running test:
// current_test_info() is null elsewhere.
std::string TempFile(const char* tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string path = ::testing::TempDir() + "standin_" + info->test_suite_name() + "_" + info->name() + "_" + tag +
                       "_" + std::to_string(::getpid()) + ".jsonl";
    std::remove(path.c_str());
    return path;
}

// Keeps "no answer" apart from any HTTP status: a failed exchange leaves answered false and status
// 0. Json() doesn't throw on bad text but returns a discarded value, which is_discarded() reveals.
struct Reply {
    bool answered = false;
    int status = 0;
    std::string body;
    std::string contentType;
    Value Json() const { return Value::parse(body, nullptr, false); }
};

// Copies what the tests need out of the result, which must not be dereferenced when the exchange
// failed.
Reply From(const httplib::Result& result) {
    Reply reply;
    if (!result) return reply;
    reply.answered = true;
    reply.status = result->status;
    reply.body = result->body;
    reply.contentType = result->get_header_value("Content-Type");
    return reply;
}

// Builds a new client for each request, so no kept-alive connection carries over from one request
// to the next. The read limit turns a reply that never comes into an unanswered Reply instead of a
// stuck test.
httplib::Client ClientOf(const StandinChild& child, std::chrono::seconds readLimit = 10s) {
    httplib::Client client(child.Base());
    client.set_connection_timeout(5);
    client.set_read_timeout(readLimit.count());
    return client;
}

Reply Post(const StandinChild& child, std::string_view path, const std::string& body, const char* type = FORM) {
    return From(ClientOf(child).Post(std::string(path), body, type));
}
Reply Head(const StandinChild& child, const std::string& path) { return From(ClientOf(child).Head(path)); }
Reply Get(const StandinChild& child, const std::string& path) { return From(ClientOf(child).Get(path)); }

// For calls that must succeed. The checks are EXPECTs, so after a failure the caller still gets a
// value, discarded if the body wasn't JSON.
Value PostJson(const StandinChild& child, std::string_view path, const std::string& body) {
    Reply reply = Post(child, path, body);
    EXPECT_TRUE(reply.answered) << path;
    EXPECT_EQ(reply.status, 200) << path << ": " << reply.body;
    return reply.Json();
}

Value InitReply(const StandinChild& child) { return PostJson(child, INIT_PATH, BASE_FORM); }
Value FirstAppsPage(const StandinChild& child) {
    // A last_key of "0" asks for the first page. A count of 20 is more than the five apps in the
    // data, so they all fit on it.
    return PostJson(child, MORE_APP_PATH, BASE_FORM + "&count=20&last_key=0");
}

// A missing file reads as no lines, which lets WaitForRecordLines start polling before the child
// has created it. A line that isn't valid JSON still counts, as a discarded value.
std::vector<Value> ReadRecord(const std::string& path) {
    std::vector<Value> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(Value::parse(line, nullptr, false));
    return lines;
}

// The record line of a request is written before it is answered (or hung); this waits for it.
bool WaitForRecordLines(const std::string& path, std::size_t count) {
    // The limit is generous because it matters only on failure; normally the loop ends within a
    // few 5 ms polls.
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (ReadRecord(path).size() < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// An array of name and value pairs keeps the order in which fields were sent and would keep
// repeated names; a JSON object would lose both. Value::array is spelled out because a bare braced
// list whose elements are all pairs starting with a string would become an object.
Value Fields(std::vector<std::pair<std::string, std::string>> pairs) {
    Value fields = Value::array();
    for (auto& [name, value] : pairs) fields.push_back(Value::array({name, value}));
    return fields;
}

// Walks the reply to any depth; looping over an object visits its values, so no field name has to
// be known. An address that appears twice is listed twice.
void CollectPictureAddresses(const Value& value, std::vector<std::string>& out) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text.find("/images/") != std::string::npos) out.push_back(text);
    } else if (value.is_structured()) {
        for (const Value& child : value) CollectPictureAddresses(child, out);
    }
}

// Both signals must lead to the same ending: main blocks them, its lifetime thread collects one
// with sigwait and calls Stop(), and Listen() then returns true, which becomes exit code 0.
TEST(ServiceStandin, PrintsOnePortLineAndEndsCleanlyOnSignal) {
    struct Case {
        const char* name;
        int signal;
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandinChild child(Args());
        ASSERT_TRUE(child.Started()) << child.StartOutput();
        // An answered probe shows the listening loop is live before the signal is sent.
        EXPECT_EQ(Head(child, "/").status, 200);
        EXPECT_EQ(child.StopWith(c.signal, 20s), 0);
        EXPECT_EQ(child.RestOfStdout(), "") << "stdout must hold the port line only";
    }
}

TEST(ServiceStandin, EndsByItselfWhenGivenALifetime) {
    // No signal is sent: the half-second deadline in WaitForEnd has to end the child, well inside
    // the 20 seconds allowed.
    StandinChild child(Args({"--exit-after-seconds", "0.5"}));
    ASSERT_TRUE(child.Started()) << child.StartOutput();
    EXPECT_EQ(child.WaitForExit(20s), 0);
}

// Exit code 2 stands for bad options or data, in contrast to 1 for a port that can't be taken.
// Both are found before main binds, so no port line is printed and the start output stays empty;
// the reason goes to stderr.
TEST(ServiceStandin, RefusesToStartOnWhatItCannotServe) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"bad option", Args({"--banners", "9"})},
        {"missing data", {"--port", "0", "--data", "/nonexistent/service-data"}},
        {"misspelt omit path", Args({"--omit", "data.init.notice_inf"})},
        {"omit path of the apps list", Args({"--omit", "more_app:data.nothing"})},
        {"omit past an array's end", Args({"--omit", "data.apps.2"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandinChild child(c.args);
        EXPECT_FALSE(child.Started());
        EXPECT_EQ(child.StartOutput(), "");
        EXPECT_EQ(child.WaitForExit(20s), 2);
    }
}

TEST(ServiceStandin, ASecondStandinCannotShareATakenPort) {
    StandinChild first(Args());
    ASSERT_TRUE(first.Started()) << first.StartOutput();
    // Args() isn't used here because the port must be the one the first child already holds.
    StandinChild second({"--port", std::to_string(first.Port()), "--data", SERVICE_DATA_DIR});
    EXPECT_FALSE(second.Started());
    // Code 1 comes from main when Bind() returns -1; the arguments themselves are fine, so it
    // isn't 2.
    EXPECT_EQ(second.WaitForExit(20s), 1);
}

// Every request waits for its reply before the next is sent, so arrival order is fixed and the
// record can be compared line by line.
TEST(ServiceStandin, RecordsEveryRequestInArrivalOrder) {
    std::string record = TempFile("record");
    StandinChild child(Args({"--record", record}));
    ASSERT_TRUE(child.Started()) << child.StartOutput();

    EXPECT_EQ(Post(child, INIT_PATH, BASE_FORM).status, 200);
    EXPECT_EQ(Post(child, MORE_APP_PATH, BASE_FORM + "&count=20&last_key=0").status, 200);
    // The text field covers form decoding: '+' must become a space, "%21" an exclamation mark, and
    // the other escapes the raw UTF-8 bytes in the expected value below.
    EXPECT_EQ(Post(child, REVIEW_PATH, BASE_FORM + "&rate_count=2&text=Too+hard%21+%EC%96%B4%EB%A0%A4%EC%9B%8C").status,
              200);
    EXPECT_EQ(Head(child, "/").status, 200);
    EXPECT_EQ(Get(child, "/images/app_1.png").status, 200);
    EXPECT_EQ(Post(child, LOG_EVENT_PATH, LOG_FORM + "&event_name=spring_checkup&type=show").status, 200);
    // Refused requests are recorded as well, since Handle records before AnswerPost looks at the
    // content type. The body has no '=', so the form parser yields one field with the whole text
    // as its name and an empty value.
    EXPECT_EQ(Post(child, INIT_PATH, R"({"package_name":"x"})", "application/json").status, 415);

    // No waiting is needed: each line is written before its reply, and all the replies are in.
    std::vector<Value> lines = ReadRecord(record);
    Value base = Fields({{"package_name", "test.tovix.app"},
                         {"os", "android"},
                         {"language", "english"},
                         {"version", "1.0.3"},
                         {"code", "13"}});
    // Takes the list by value, so base stays unchanged for the next use.
    auto with = [](Value fields, std::vector<std::pair<std::string, std::string>> more) {
        for (auto& [name, value] : more) fields.push_back(Value::array({name, value}));
        return fields;
    };
    Value expected = Value::array({
        {{"method", "POST"}, {"path", INIT_PATH}, {"fields", base}, {"content_type", FORM}},
        {{"method", "POST"},
         {"path", MORE_APP_PATH},
         {"fields", with(base, {{"count", "20"}, {"last_key", "0"}})},
         {"content_type", FORM}},
        {{"method", "POST"},
         {"path", REVIEW_PATH},
         {"fields", with(base, {{"rate_count", "2"}, {"text", "Too hard! \xEC\x96\xB4\xEB\xA0\xA4\xEC\x9B\x8C"}})},
         {"content_type", FORM}},
        {{"method", "HEAD"}, {"path", "/"}, {"fields", Value::array()}, {"content_type", ""}},
        {{"method", "GET"}, {"path", "/images/app_1.png"}, {"fields", Value::array()}, {"content_type", ""}},
        {{"method", "POST"},
         {"path", LOG_EVENT_PATH},
         {"fields", Fields({{"package", "test.tovix.app"},
                            {"os", "android"},
                            {"country", "english"},
                            {"event_name", "spring_checkup"},
                            {"type", "show"}})},
         {"content_type", FORM}},
        {{"method", "POST"},
         {"path", INIT_PATH},
         {"fields", Fields({{R"({"package_name":"x"})", ""}})},
         {"content_type", "application/json"}},
    });
    // The sizes must match before the loop, which indexes both arrays by the length of the record.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "record line " << i;
}

TEST(ServiceStandin, FirstRunRepliesArePleasant) {
    StandinChild child(Args());
    ASSERT_TRUE(child.Started()) << child.StartOutput();
    using namespace std::chrono;
    auto nowMs = [] { return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count(); };

    // The two readings bracket the request, so the reply's time must lie between them. Child and
    // test read the same system clock in milliseconds, and the bounds include equality.
    std::int64_t before = nowMs();
    Reply reply = Post(child, INIT_PATH, BASE_FORM);
    std::int64_t after = nowMs();
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "application/json");
    Value r = reply.Json();
    ASSERT_TRUE(r.is_object()) << reply.body;
    // "{BASE}" is the mark in the data that is replaced by the server's own address; one left over
    // would reach the game as a broken link.
    EXPECT_EQ(reply.body.find("{BASE}"), std::string::npos);

    EXPECT_EQ(r["success"], "true");
    const Value& data = r["data"];
    EXPECT_GE(data["time"].get<std::int64_t>(), before);
    EXPECT_LE(data["time"].get<std::int64_t>(), after);
    const Value& init = data["init"];
    EXPECT_EQ(init["version"], "1.0.3");
    EXPECT_EQ(init["code"], 13);
    EXPECT_EQ(init["maintenance"], 0);
    // The form sent code 13. A force_code of 13 still passes, while the forced cases in the next
    // test use 14.
    EXPECT_LE(init["force_code"].get<int>(), 13) << "the game's own code must not be forced";
    EXPECT_EQ(init["use_popup"], 1);
    EXPECT_NE(init["notice_info"]["tbl_key"], "");
    EXPECT_EQ(init["event_info"].size(), 1u);
    EXPECT_EQ(data["apps"].size(), 2u);
    EXPECT_EQ(data["popup"].size(), 1u);
    ASSERT_EQ(data["localpush"].size(), 2u);
    for (const Value& push : data["localpush"]) {
        EXPECT_NE(push["tbl_key"], "");
        EXPECT_NE(push["tbl_key"], "0");
    }
    // The caller's own package shows up in these lists only when --own-package asks for it.
    for (const char* list : {"apps", "popup"}) {
        for (const Value& entry : data[list]) EXPECT_NE(entry["package_name"], "test.tovix.app") << list;
    }
    for (const char* address : {"service_url", "privacy_url"}) {
        // rfind with position 0 looks only at the start of the text, so this is a "starts with"
        // test.
        EXPECT_EQ(data[address].get<std::string>().rfind(child.Base(), 0), 0u) << address << " stays on loopback";
    }
}

// Each switch is compared with the reply of a child run without switches. SAME marks fields that
// must not move, so "forced by code only" also proves that force_version keeps its plain value.
// The paths are JSON pointers, in which a number such as the 0 in "/data/popup/0" is an array
// index.
TEST(ServiceStandin, InitSwitchesSetTheValuesTheGameCompares) {
    StandinChild plainChild(Args());
    ASSERT_TRUE(plainChild.Started()) << plainChild.StartOutput();
    const Value plain = InitReply(plainChild);
    const Value SAME;  // null: the value of the plain reply

    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::pair<const char*, Value>> expected;
    } cases[] = {
        {"fixed time", {"--time", "1234"}, {{"/data/time", 1234}}},
        {"forced by both", {"--force-update"}, {{"/data/init/force_code", 14}, {"/data/init/force_version", "1.0.10"}}},
        {"forced by code only",
         {"--force-update=code"},
         {{"/data/init/force_code", 14}, {"/data/init/force_version", SAME}}},
        {"forced by version only",
         {"--force-update=version"},
         {{"/data/init/force_code", SAME}, {"/data/init/force_version", "1.0.10"}}},
        {"notice interval", {"--notice-interval", "0"}, {{"/data/init/notice_info/interval", 0}}},
        {"event interval", {"--event-interval", "5000"}, {{"/data/init/event_info/0/interval", 5000}}},
        {"promotion cycle", {"--reset-popup", "7"}, {{"/data/init/reset_popup", 7}}},
        {"fix date of events and promotions",
         {"--fix-date", "42"},
         {{"/data/init/event_info/0/fix_date", 42}, {"/data/popup/0/fix_date", 42}}},
        {"own package first",
         {"--own-package", "--package", "com.example.self"},
         {{"/data/apps/0/package_name", "com.example.self"},
          {"/data/apps/1/package_name", SAME},
          {"/data/popup/0/package_name", "com.example.self"}}},
        {"switches combine",
         {"--force-update", "--reset-popup", "3", "--success-false"},
         {{"/data/init/force_code", 14}, {"/data/init/reset_popup", 3}, {"/success", "false"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandinChild child(Args(c.args));
        ASSERT_TRUE(child.Started()) << child.StartOutput();
        Value reply = InitReply(child);
        for (const auto& [pointer, value] : c.expected) {
            Value::json_pointer at(pointer);
            // Has to come before the lookup: operator[] on a non-const value would add a missing
            // member as null instead of failing.
            ASSERT_TRUE(reply.contains(at)) << pointer;
            // A null expectation means the plain reply's value at the same place, so null itself
            // can't be expected in this table.
            EXPECT_EQ(reply[at], value.is_null() ? plain[at] : value) << pointer;
        }
    }
}

// With the time fixed at T, the window edges can be checked to the millisecond. The start belongs
// to the window and the end doesn't: "start-now" gives T <= T, which is inside, while "end-now"
// gives T < T, which is outside.
TEST(ServiceStandin, MaintenanceWindowSitsWhereAsked) {
    constexpr std::int64_t T = 1700000000000;
    struct Case {
        const char* when;
        std::int64_t start;
        std::int64_t end;
        bool inWindow;  // start <= time < end, the game's test
    } cases[] = {
        {"now", T - HOUR_MS, T + HOUR_MS, true},
        {"past", T - 2 * HOUR_MS, T - HOUR_MS, false},
        {"future", T + HOUR_MS, T + 2 * HOUR_MS, false},
        {"start-now", T, T + HOUR_MS, true},
        {"end-now", T - HOUR_MS, T, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // --time also sets the time in the reply, so the window and data.time come from the same
        // instant.
        StandinChild child(Args({"--time", std::to_string(T), "--maintenance", c.when}));
        ASSERT_TRUE(child.Started()) << child.StartOutput();
        Value data = InitReply(child)["data"];
        std::int64_t time = data["time"];
        std::int64_t start = data["init"]["maintenance_info"]["start_date"];
        std::int64_t end = data["init"]["maintenance_info"]["end_date"];
        // The flag is 1 even for past and future windows; only the dates tell whether maintenance
        // is on now.
        EXPECT_EQ(data["init"]["maintenance"], 1);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(start <= time && time < end, c.inWindow);
    }
}

// A path without a prefix applies to the start-up reply alone; "more_app:" and "review:" select
// the other replies. Each case also names a neighbour that must survive, so removing too much
// fails as well as removing nothing.
TEST(ServiceStandin, OmitLeavesOutTheNamedMembers) {
    struct Case {
        const char* name;
        const char* omit;
        std::string_view path;
        std::vector<const char*> gone;
        std::vector<const char*> kept;
    } cases[] = {
        {"notice", "data.init.notice_info", INIT_PATH, {"/data/init/notice_info"}, {"/data/init/event_info"}},
        {"two arrays", "data.apps,data.popup", INIT_PATH, {"/data/apps", "/data/popup"}, {"/data/localpush"}},
        {"one field of an entry",
         "data.init.event_info.0.img_url",
         INIT_PATH,
         {"/data/init/event_info/0/img_url"},
         {"/data/init/event_info/0/tbl_key"}},
        {"the whole data", "data", INIT_PATH, {"/data"}, {"/success"}},
        {"init paths leave the apps list alone", "data.apps", MORE_APP_PATH, {}, {"/data/apps"}},
        {"apps list banners", "more_app:data.banners", MORE_APP_PATH, {"/data/banners"}, {"/data/apps"}},
        {"review text", "review:data", REVIEW_PATH, {"/data"}, {"/success"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandinChild child(Args({"--omit", c.omit}));
        ASSERT_TRUE(child.Started()) << child.StartOutput();
        // The apps list answers 400 without count and last_key, and PostJson expects 200.
        std::string fields = c.path == MORE_APP_PATH ? BASE_FORM + "&count=20&last_key=0" : BASE_FORM;
        Value reply = PostJson(child, c.path, fields);
        for (const char* pointer : c.gone) EXPECT_FALSE(reply.contains(Value::json_pointer(pointer))) << pointer;
        for (const char* pointer : c.kept) EXPECT_TRUE(reply.contains(Value::json_pointer(pointer))) << pointer;
    }
}

// Follows the cursor as a client would: start at "0", send back the last_key received, stop when
// it is empty. Five apps with a count of 2 give pages of 2, 2 and 1. A count of 5 gives one page
// and an empty cursor at once, not an extra empty page. With --pages 3 and a count of 20 there are
// 60 rows.
TEST(ServiceStandin, AppsListPagesFollowLastKeyToTheEnd) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int count;
        std::vector<std::size_t> pageSizes;
    } cases[] = {
        {"the data's apps in one page", {}, 20, {5}}, {"count splits the data", {}, 2, {2, 2, 1}},
        {"count equal to the data", {}, 5, {5}},      {"three full pages", {"--pages", "3"}, 20, {20, 20, 20}},
        {"one full page", {"--pages", "1"}, 4, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandinChild child(Args(c.args));
        ASSERT_TRUE(child.Started()) << child.StartOutput();
        std::vector<std::size_t> sizes;
        std::set<std::string> keys;
        std::set<std::string> packages;
        std::size_t rows = 0;
        std::string lastKey = "0";
        // The guard ends a cursor that never becomes empty; the page sizes below then fail instead
        // of the test running forever.
        for (int guard = 0; guard < 50; ++guard) {
            Value data = PostJson(child, MORE_APP_PATH,
                                  BASE_FORM + "&count=" + std::to_string(c.count) + "&last_key=" + lastKey)["data"];
            ASSERT_TRUE(data["apps"].is_array());
            sizes.push_back(data["apps"].size());
            for (const Value& app : data["apps"]) {
                keys.insert(app["tbl_key"].get<std::string>());
                packages.insert(app["package_name"].get<std::string>());
                ++rows;
            }
            lastKey = data["last_key"];
            // The last page has an empty cursor, so the check against its last row must be
            // skipped.
            if (lastKey.empty()) break;
            EXPECT_EQ(lastKey, data["apps"].back()["tbl_key"]) << "the cursor is the page's last row";
        }
        EXPECT_EQ(sizes, c.pageSizes);
        // Sets drop duplicates, so their size equals the row count only if no key was repeated.
        // That matters with --pages, where 60 rows come from data holding five apps.
        EXPECT_EQ(keys.size(), rows) << "every row has its own key";
        EXPECT_EQ(packages.size(), rows) << "every row has its own package";
    }
}

// Each case breaks one rule about count or last_key and must get 400, not an empty page that a
// client could take for the end of the list.
TEST(ServiceStandin, AppsListRefusesRequestsItCannotPage) {
    struct Case {
        const char* name;
        std::string fields;
    } cases[] = {
        {"no count", "&last_key=0"},
        {"no last key", "&count=20"},
        {"zero count", "&count=0&last_key=0"},
        {"count not a number", "&count=ten&last_key=0"},
        {"count beyond any page", "&count=1000000&last_key=0"},
        {"unknown last key", "&count=20&last_key=no-such-row"},
    };
    // One child serves all the cases, since each request stands alone and the options are the
    // same.
    StandinChild child(Args());
    ASSERT_TRUE(child.Started()) << child.StartOutput();
    for (const Case& c : cases) {
        Reply reply = Post(child, MORE_APP_PATH, BASE_FORM + c.fields);
        EXPECT_EQ(reply.status, 400) << c.name;
        EXPECT_EQ(reply.Json()["success"], "false") << c.name;
    }
}

// Uses the unlimited reply as the reference: N banners must be its first N, in the same order.
// use_banner is 0 only when no banner is left.
TEST(ServiceStandin, BannersKeepTheFirstN) {
    StandinChild plainChild(Args());
    ASSERT_TRUE(plainChild.Started()) << plainChild.StartOutput();
    const Value allBanners = FirstAppsPage(plainChild)["data"]["banners"];
    ASSERT_EQ(allBanners.size(), 3u);

    struct Case {
        int count;
        int useBanner;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        StandinChild child(Args({"--banners", std::to_string(c.count)}));
        ASSERT_TRUE(child.Started()) << child.StartOutput();
        Value data = FirstAppsPage(child)["data"];
        EXPECT_EQ(data["use_banner"], c.useBanner);
        // Stops the test before the loop indexes the array past its end.
        ASSERT_EQ(data["banners"].size(), static_cast<std::size_t>(c.count));
        for (int i = 0; i < c.count; ++i) EXPECT_EQ(data["banners"][i]["tbl_key"], allBanners[i]["tbl_key"]);
        // The count of 5 shows that the switch trims banners without touching the apps on the same
        // page.
        EXPECT_EQ(data["apps"].size(), 5u) << "banners leave the list alone";
    }
}

// The package given with --package must lead both lists, and the second entry of each must differ,
// so it isn't simply written into every row. --pages 2 checks this on filled-up pages rather than
// on the data's own five apps.
TEST(ServiceStandin, OwnPackageLeadsTheAppsListAndBanners) {
    StandinChild child(Args({"--own-package", "--package", "com.example.self", "--pages", "2"}));
    ASSERT_TRUE(child.Started()) << child.StartOutput();
    Value data = FirstAppsPage(child)["data"];
    EXPECT_EQ(data["apps"][0]["package_name"], "com.example.self");
    EXPECT_NE(data["apps"][1]["package_name"], "com.example.self");
    EXPECT_EQ(data["banners"][0]["package_name"], "com.example.self");
    EXPECT_NE(data["banners"][1]["package_name"], "com.example.self");
}

// Sends one request of each kind to the same child, so a fault that spills over to a kind not
// named in --fault-on shows up. Without --fault-on only the POST may fail.
TEST(ServiceStandin, TransportFaultsHitTheKindsAsked) {
    struct Outcome {
        bool answered;
        int status;
    };
    // Matches a Reply that was never answered, whose status stays 0.
    constexpr Outcome NONE{false, 0};
    constexpr Outcome OK{true, 200};
    struct Case {
        const char* name;
        std::vector<std::string> args;
        Outcome post, head, get;
    } cases[] = {
        {"no fault", {}, OK, OK, OK},
        {"closed connections", {"--close-connections"}, NONE, OK, OK},
        {"server error", {"--status", "503"}, {true, 503}, OK, OK},
        {"client error", {"--status", "404"}, {true, 404}, OK, OK},
        {"closed on every kind", {"--close-connections", "--fault-on", "post,head,get"}, NONE, NONE, NONE},
        {"failing probe only", {"--status", "503", "--fault-on", "head"}, OK, {true, 503}, OK},
        {"missing pictures only", {"--status", "404", "--fault-on", "get"}, OK, OK, {true, 404}},
        {"close wins over status", {"--close-connections", "--status", "500"}, NONE, OK, OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandinChild child(Args(c.args));
        ASSERT_TRUE(child.Started()) << child.StartOutput();
        Reply post = Post(child, INIT_PATH, BASE_FORM);
        Reply head = Head(child, "/");
        Reply get = Get(child, "/images/app_1.png");
        // The tuples hold pointers to the replies, which avoids copying their bodies.
        for (auto [kind, reply, expected] :
             {std::tuple{"POST", &post, c.post}, std::tuple{"HEAD", &head, c.head}, std::tuple{"GET", &get, c.get}}) {
            EXPECT_EQ(reply->answered, expected.answered) << kind;
            EXPECT_EQ(reply->status, expected.status) << kind;
        }
        // Only POST is checked for a body: a HEAD reply has none, and the GET cases look at the
        // status alone.
        if (post.answered && post.status != 200) {
            EXPECT_EQ(post.Json()["success"], "false") << "an error status still carries a short JSON body";
        }
    }
}

// These switches alter the body, while the status is 200 unless --status sets another. When
// --status and --not-json are combined, the error keeps its status and carries the HTML page.
TEST(ServiceStandin, BodySwitchesChangeWhatThePostsCarry) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string_view path;
        int status;
        const char* success;  // nullptr: the body is not JSON
    } cases[] = {
        {"not json", {"--not-json"}, INIT_PATH, 200, nullptr},
        {"success false at start-up", {"--success-false"}, INIT_PATH, 200, "false"},
        {"success false on the apps list", {"--success-false"}, MORE_APP_PATH, 200, "false"},
        {"success false on logs", {"--success-false"}, LOG_CLICK_PATH, 200, "false"},
        {"error page", {"--status", "500", "--not-json"}, INIT_PATH, 500, nullptr},
        {"error status with JSON", {"--status", "503"}, REVIEW_PATH, 503, "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandinChild child(Args(c.args));
        ASSERT_TRUE(child.Started()) << child.StartOutput();
        std::string fields = c.path == MORE_APP_PATH ? BASE_FORM + "&count=20&last_key=0" : BASE_FORM;
        Reply reply = Post(child, c.path, fields);
        EXPECT_EQ(reply.status, c.status);
        Value body = reply.Json();
        if (!c.success) {
            // Json() parses without exceptions, so a body that isn't JSON arrives as a discarded
            // value.
            EXPECT_TRUE(body.is_discarded()) << reply.body;
            EXPECT_NE(reply.contentType, "application/json");
        } else {
            ASSERT_TRUE(body.is_object()) << reply.body;
            EXPECT_EQ(body["success"], c.success);
            // At 200 the usual reply was built and only its success value replaced, so its data
            // must still be there.
            if (c.status == 200) {
                EXPECT_TRUE(body.contains("data")) << "only success changes";
            }
        }
    }
}

// Three things are shown in turn: the POST hangs, other kinds still get answers, and ending the
// child frees the hung client without a reply.
TEST(ServiceStandin, HungRequestIsNeverAnswered) {
    std::string record = TempFile("record");
    StandinChild child(Args({"--hang", "--record", record}));
    ASSERT_TRUE(child.Started()) << child.StartOutput();

    // The request runs on its own thread because it blocks. Its 60-second read limit is longer
    // than the 20 seconds allowed for stopping, so the client's own timeout can't be what ends it.
    // The future is destroyed before child and waits for the task, which keeps the captured
    // reference valid.
    std::future<Reply> hung = std::async(std::launch::async, [&child] {
        return From(ClientOf(child, 60s).Post(std::string(INIT_PATH), BASE_FORM, FORM));
    });
    // The record line proves the POST has reached the child; without this wait the signal could
    // come first and the test would prove nothing about hanging.
    ASSERT_TRUE(WaitForRecordLines(record, 1)) << "the request never arrived";
    EXPECT_EQ(Head(child, "/").status, 200) << "the probe still answers while a POST hangs";
    // A zero wait only asks whether the reply is in yet; it must not be.
    EXPECT_EQ(hung.wait_for(0s), std::future_status::timeout);

    // Stop() sets _stopping, which wakes the waiting handler; it drops its connection and the
    // worker can finish.
    EXPECT_EQ(child.StopWith(SIGTERM, 20s), 0) << "a hung request must not keep the stand-in alive";
    Reply reply = hung.get();
    EXPECT_FALSE(reply.answered) << "ending closes the hung connection without a reply, got " << reply.status;
}

TEST(ServiceStandin, DelayHoldsTheReply) {
    StandinChild child(Args({"--delay-ms", "300"}));
    ASSERT_TRUE(child.Started()) << child.StartOutput();
    auto start = std::chrono::steady_clock::now();
    Reply reply = Post(child, INIT_PATH, BASE_FORM);
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(reply.status, 200);
    // Only the lower bound is checked, so a slow machine can't fail the test. steady_clock isn't
    // moved by changes to the system time.
    EXPECT_GE(waited, 300ms);
}

// Fetches the addresses found in the replies themselves, so a picture named in the data but
// missing from images/ fails here.
TEST(ServiceStandin, ServesEveryPictureTheRepliesName) {
    StandinChild child(Args());
    ASSERT_TRUE(child.Started()) << child.StartOutput();
    std::vector<std::string> addresses;
    CollectPictureAddresses(InitReply(child), addresses);
    CollectPictureAddresses(FirstAppsPage(child), addresses);
    // The parts add up to 1 + 1 + 1 + 2 + 5 + 3 = 13. Without this check, a reply naming no
    // pictures would pass with an empty loop.
    ASSERT_GE(addresses.size(), 13u) << "event, promotion, video button, 2 + 5 app icons, 3 banners";

    const std::string prefix = child.Base() + "/images/";
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        ASSERT_EQ(address.rfind(prefix, 0), 0u) << "{BASE} is the stand-in's own address";
        // Cutting off the base leaves the path, for example "/images/app_1.png", which is what Get
        // expects.
        Reply reply = Get(child, address.substr(child.Base().size()));
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.contentType, "image/png");
        // PNG files open with these eight bytes, so this tells a picture from any text sent under
        // the same content type.
        EXPECT_EQ(reply.body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    }
}

// HEAD gets 200 on any path, while GET and POST answer 404 outside their known addresses. In the
// escape case "%2F" decodes to a slash and the name becomes "../init.json", which IsPlainName
// refuses for its leading dot.
TEST(ServiceStandin, AnswersOnlyItsOwnAddresses) {
    struct Case {
        const char* name;
        const char* method;
        const char* path;
        int status;
    } cases[] = {
        {"probe on the root", "HEAD", "/", 200},
        {"probe on any path", "HEAD", "/generate_204", 200},
        {"placeholder page", "GET", "/pages/terms.html", 200},
        {"missing picture", "GET", "/images/missing.png", 404},
        {"escape from images", "GET", "/images/..%2Finit.json", 404},
        {"data file itself", "GET", "/init.json", 404},
        {"unknown call", "POST", "/rpc/mobile/mirafu/main/unknown", 404},
        {"call without its slash", "POST", "/rpc/mobile/mirafu/main/init/v2", 404},
    };
    StandinChild child(Args());
    ASSERT_TRUE(child.Started()) << child.StartOutput();
    for (const Case& c : cases) {
        // The method is wrapped in std::string because == on two char pointers would compare
        // addresses, not text.
        Reply reply = std::string(c.method) == "HEAD"  ? Head(child, c.path)
                      : std::string(c.method) == "GET" ? Get(child, c.path)
                                                       : Post(child, c.path, BASE_FORM);
        EXPECT_EQ(reply.status, c.status) << c.name;
    }
}

// Unlike the start-up and apps list replies, whose data is an object, these calls carry plain text
// in "data". The review call sends the base form; the three log calls send the log form.
TEST(ServiceStandin, ReviewAndLogCallsAnswerWithText) {
    struct Case {
        std::string_view path;
        std::string fields;
    } cases[] = {
        {REVIEW_PATH, BASE_FORM + "&rate_count=3&text=nice"},
        {LOG_SHOW_PATH, LOG_FORM + "&home=1&list=0&banner=0&popup=0&popup_package="},
        {LOG_CLICK_PATH, LOG_FORM + "&home=0&list=1&banner=0&popup=0&click_package=com.tovix.zoo"},
        {LOG_EVENT_PATH, LOG_FORM + "&event_name=spring_checkup&type=click"},
    };
    StandinChild child(Args());
    ASSERT_TRUE(child.Started()) << child.StartOutput();
    for (const Case& c : cases) {
        Value reply = PostJson(child, c.path, c.fields);
        EXPECT_EQ(reply["success"], "true") << c.path;
        EXPECT_TRUE(reply["data"].is_string()) << c.path;
    }
}

}  // namespace
}  // namespace ServiceStandin
