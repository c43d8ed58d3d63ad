// The reply records as the client reads them from the stand-in: complete, with members left out,
// and with members it has never heard of.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/net/Json.h"
#include "shell/server/ServerManager.h"
#include "shell/server/ServiceTest.h"

namespace Tovix::Module::Server {
namespace {

using Engine::Action;
using Testing::Standin;
using Json = nlohmann::json;

// The four replies of one round of requests.
struct Replies {
    // Each slot stays empty when its request answers with null, so a lost reply can be told from
    // one whose members are only blank.
    std::optional<InitResponse> init;
    std::optional<MoreAppResponse> moreApp;
    std::optional<ReviewResponse> review;
    std::optional<LogResponse> log;
};

// Null answers are counted too, which lets the wait in AskAll finish when a request fails; the
// slot then stays empty for the test to notice. Slot and counter are captured by reference and
// must both outlive the request.
template <class T>
Action<const T*> Into(std::optional<T>& slot, int& answered) {
    return Action<const T*>::Unowned([&slot, &answered](const T* r) {
        ++answered;
        if (r) slot = *r;
    });
}

// Every "{BASE}" of the data, the time and the 64-bit switches as the stand-in fills them in.
Json Expected(const std::string& file, const std::string& base, const std::function<void(Json&)>& adjust = {}) {
    // A file that cannot be opened gives an empty text, which the parser below rejects with an
    // exception, so missing data cannot pass as a match.
    std::ifstream in(std::string(SERVICE_DATA_DIR) + "/" + file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The search goes on from the place just replaced, and 6 is the length of "{BASE}". A file
    // without the mark skips the loop.
    for (size_t at = text.find("{BASE}"); at != std::string::npos; at = text.find("{BASE}", at))
        text.replace(at, 6, base);
    Json value = Json::parse(text);
    // Runs on the parsed value, so callers can set members by name and need not edit text.
    if (adjust) adjust(value);
    return value;
}

// Writes the record out and parses it again, so the comparison is by value and ignores member
// order. A member that the record lacks is missing from the result, which is how a comparison with
// the data file finds fields nobody reads.
template <class T>
Json AsJson(const T& record) {
    return Json::parse(Engine::Json::Write(record));
}

class ServerRepliesTest : public Testing::ServiceTest {
protected:
    // Sends one request of each kind and returns what came back. It uses EXPECT and not ASSERT,
    // because GoogleTest's fatal assertions need a function that returns void.
    Replies AskAll(const Standin& standin, int count = 2) {
        EXPECT_TRUE(standin.Started()) << standin.StartOutput();
        UseService(standin.Base());
        ServerManager& server = *ServerManager::Instance();
        Replies r;
        int answered = 0;
        server.InitRequest(Into(r.init, answered));
        server.MoreAppRequest(count, Into(r.moreApp, answered));
        server.ReviewRequest(5, "nice", Into(r.review, answered));
        server.LogEventRequest("spring_checkup", "show", Into(r.log, answered));
        // All four must have answered before the function returns, because the callbacks write
        // into the local variables r and answered.
        EXPECT_TRUE(StepUntil([&] { return answered == 4; }));
        return r;
    }
};

TEST_F(ServerRepliesTest, EveryFieldOfEveryReplyIsRead) {
    // Every switch gets a different number, so two fields read into each other's place would show
    // up. Even the smallest is above 4294967295, the largest unsigned 32-bit value.
    Standin standin({"--time", "1700000000123", "--reset-popup", "5000000001", "--fix-date", "6000000002",
                     "--notice-interval", "7000000003", "--event-interval", "8000000004"});
    // The page is compared with the whole of more_app.json, so it must not be cut short. The
    // default count of 2 would leave out app-3 and what follows.
    Replies r = AskAll(standin, 5);
    ASSERT_TRUE(r.init && r.moreApp && r.review && r.log);

    Json init = Expected("init.json", standin.Base(), [](Json& v) {
        Json& data = v["data"];
        data["time"] = 1700000000123;
        data["init"]["reset_popup"] = 5000000001;
        data["init"]["notice_info"]["interval"] = 7000000003;
        for (Json& e : data["init"]["event_info"]) {
            e["fix_date"] = 6000000002;
            e["interval"] = 8000000004;
        }
        for (Json& p : data["popup"]) p["fix_date"] = 6000000002;
    });
    EXPECT_EQ(AsJson(*r.init), init);
    // The widths matter: these are past what 32 bits hold.
    EXPECT_EQ(r.init->data->time, 1700000000123);
    EXPECT_EQ(r.init->data->init->reset_popup, 5000000001);
    EXPECT_EQ(r.init->data->popup.at(0).fix_date, 6000000002);
    EXPECT_EQ(r.init->data->init->event_info.at(0).interval, 8000000004);

    // Of all the switches only the time touches this reply. The review and log replies below are
    // compared with their files unchanged.
    Json moreApp = Expected("more_app.json", standin.Base(), [](Json& v) { v["data"]["time"] = 1700000000123; });
    EXPECT_EQ(AsJson(*r.moreApp), moreApp);
    EXPECT_EQ(AsJson(*r.review), Expected("review.json", standin.Base()));
    EXPECT_EQ(AsJson(*r.log), Expected("log.json", standin.Base()));
}

struct MissingCase {
    const char* name;
    // Paths of members to leave out. A prefix such as "more_app:" picks the reply, and a path
    // without one belongs to the start-up reply. A number selects an array entry:
    // data.localpush.0.title is the title of the first push.
    std::vector<std::string> omit;
    // Gets a round in which all four replies are known to be present, so it may look into them
    // directly. Members inside a reply may still be absent.
    void (*check)(const Replies& r);
    friend void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }
};

// The rule the cases pin down: missing text reads as empty, a missing number as 0, a missing list
// as an empty list and a missing nested record as no record. Several cases also check a neighbour
// that was not left out, such as force_code 10 or renew_time 604800, to show that one gap does not
// disturb the rest.
const MissingCase MISSING_CASES[] = {
    {"NoSuccess",
     {"success", "more_app:success", "review:success", "log:success"},
     [](const Replies& r) {
         EXPECT_EQ(r.init->success, "");
         EXPECT_EQ(r.moreApp->success, "");
         EXPECT_EQ(r.review->success, "");
         EXPECT_EQ(r.log->success, "");
         EXPECT_TRUE(r.init->data && r.moreApp->data);
     }},
    {"NoData",
     {"data", "more_app:data", "review:data", "log:data"},
     [](const Replies& r) {
         EXPECT_EQ(r.init->success, "true");
         EXPECT_FALSE(r.init->data);
         EXPECT_FALSE(r.moreApp->data);
         // Here data is plain text and not a nested record, so leaving it out gives empty text
         // where the two replies above have no record.
         EXPECT_EQ(r.review->data, "");
         EXPECT_EQ(r.log->data, "");
     }},
    {"NoInit",
     {"data.init"},
     [](const Replies& r) {
         ASSERT_TRUE(r.init->data);
         EXPECT_FALSE(r.init->data->init);
         EXPECT_EQ(r.init->data->apps.size(), 2u);
     }},
    {"NoNestedRecords",
     {"data.init.use_mores", "data.init.use_admob", "data.init.maintenance_info", "data.init.notice_info",
      "data.youtube"},
     [](const Replies& r) {
         const Init& init = *r.init->data->init;
         EXPECT_FALSE(init.use_mores);
         EXPECT_FALSE(init.use_admob);
         EXPECT_FALSE(init.maintenance_info);
         EXPECT_FALSE(init.notice_info);
         EXPECT_FALSE(r.init->data->youtube);
         EXPECT_EQ(init.force_code, 10);
     }},
    {"NoArrays",
     {"data.apps", "data.popup", "data.localpush", "data.init.event_info", "more_app:data.apps",
      "more_app:data.banners"},
     [](const Replies& r) {
         EXPECT_TRUE(r.init->data->apps.empty());
         EXPECT_TRUE(r.init->data->popup.empty());
         EXPECT_TRUE(r.init->data->localpush.empty());
         EXPECT_TRUE(r.init->data->init->event_info.empty());
         EXPECT_TRUE(r.moreApp->data->apps.empty());
         EXPECT_TRUE(r.moreApp->data->banners.empty());
         EXPECT_EQ(r.moreApp->data->use_banner, 1);
     }},
    {"NoNumbers",
     {"data.time", "data.init.force_code", "data.init.reset_popup", "data.init.admob_interval",
      "more_app:data.use_banner"},
     [](const Replies& r) {
         EXPECT_EQ(r.init->data->time, 0);
         EXPECT_EQ(r.init->data->init->force_code, 0);
         EXPECT_EQ(r.init->data->init->reset_popup, 0);
         EXPECT_EQ(r.init->data->init->admob_interval, 0);
         EXPECT_EQ(r.moreApp->data->use_banner, 0);
     }},
    {"NoMembersOfOneEntry",
     {"data.localpush.0.title", "data.localpush.0.duration", "data.apps.1.img_url", "more_app:data.banners.0.tbl_key",
      "more_app:data.last_key"},
     [](const Replies& r) {
         const auto& pushes = r.init->data->localpush;
         // Leaving out members must not drop the entry itself. The first push stays in place with
         // blanks, and the second keeps its own title.
         ASSERT_EQ(pushes.size(), 2u);
         EXPECT_EQ(pushes[0].title, "");
         EXPECT_EQ(pushes[0].duration, 0);
         EXPECT_EQ(pushes[0].renew_time, 604800);
         EXPECT_EQ(pushes[1].title, "New patients today");
         EXPECT_EQ(r.init->data->apps.at(1).img_url, "");
         EXPECT_EQ(r.init->data->apps.at(1).ad_name, "Little Bakery");
         EXPECT_EQ(r.moreApp->data->banners.at(0).tbl_key, "");
         EXPECT_EQ(r.moreApp->data->banners.at(0).view_order, 1);
         EXPECT_EQ(r.moreApp->data->last_key, "");
     }},
};

class MissingFieldsTest : public ServerRepliesTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingFieldsTest, ReadAsDefaultsAndAbsentRecords) {
    const MissingCase& c = GetParam();
    std::vector<std::string> switches;
    // Each path needs its own --omit, so a case with two paths passes four switches.
    for (const std::string& path : c.omit) {
        switches.push_back("--omit");
        switches.push_back(path);
    }
    Standin standin(switches);
    Replies r = AskAll(standin);
    // Must come before the case's check, which reads the records without testing them again.
    ASSERT_TRUE(r.init && r.moreApp && r.review && r.log) << "a reply with members left out is still a reply";
    c.check(r);
}

INSTANTIATE_TEST_SUITE_P(Omitted, MissingFieldsTest, ::testing::ValuesIn(MISSING_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Members of every kind the client never asked for, in every object at every depth.
void AddStrangers(nlohmann::ordered_json& value) {
    // An array gets no members of its own; only the objects inside it do. Plain values end the
    // descent.
    if (value.is_array()) {
        for (auto& item : value) AddStrangers(item);
        return;
    }
    if (!value.is_object()) return;
    // Goes down before adding anything. The new members are then not extended themselves, and the
    // object does not grow while it is being walked, which would invalidate the iteration.
    for (auto& [key, member] : value.items()) AddStrangers(member);
    value["extra_text"] = "unexpected";
    value["extra_number"] = 12345678901234;
    value["extra_fraction"] = -0.25;
    value["extra_flag"] = true;
    value["extra_null"] = nullptr;
    // Uses names the client does know, time and apps, with the wrong types and in a place it does
    // not. A reader that matched names without regard to depth would fail on them.
    value["extra_object"] = {{"time", "not a number"}, {"apps", {1, 2}}};
    // array and object are spelled out so that the library does not have to guess from nested
    // braces which of the two is meant.
    value["extra_array"] = nlohmann::ordered_json::array({nlohmann::ordered_json::object({{"tbl_key", 7}}), "x"});
}

TEST_F(ServerRepliesTest, MembersNobodyAskedForAreIgnored) {
    // Both servers get the same fixed time, so the only differences left are the added members and
    // the address.
    const std::vector<std::string> switches = {"--time", "1700000000123"};
    Standin plain(switches);
    Standin strange(switches, Testing::EditedData("strangers", [](const std::string&, nlohmann::ordered_json& reply) {
                        AddStrangers(reply);
                    }));
    Replies expected = AskAll(plain);
    // AskAll points the client at the second server, so the two rounds run one after the other
    // through the same client.
    Replies got = AskAll(strange);
    ASSERT_TRUE(expected.init && expected.moreApp && expected.review && expected.log);
    ASSERT_TRUE(got.init && got.moreApp && got.review && got.log) << "extra members must not lose the reply";

    auto same = [&](std::string gotText, const std::string& expectedText) {
        for (size_t at = gotText.find(strange.Base()); at != std::string::npos; at = gotText.find(strange.Base(), at))
            gotText.replace(at, strange.Base().size(), plain.Base());
        EXPECT_EQ(gotText, expectedText);
    };
    // Both sides are written from the same record type, so equal records give equal text. An extra
    // member that had changed a known field would show here.
    same(Engine::Json::Write(*got.init), Engine::Json::Write(*expected.init));
    same(Engine::Json::Write(*got.moreApp), Engine::Json::Write(*expected.moreApp));
    same(Engine::Json::Write(*got.review), Engine::Json::Write(*expected.review));
    same(Engine::Json::Write(*got.log), Engine::Json::Write(*expected.log));
}

}  // namespace
}  // namespace Tovix::Module::Server
