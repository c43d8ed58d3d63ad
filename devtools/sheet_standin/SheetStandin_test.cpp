// The spreadsheet script's stand-in as the sound-sheet tool meets it over HTTP: what it serves,
// what an upload changes, and each fault it can be switched to.

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "devtools/sheet_standin/SheetStandinOptions.h"
#include "devtools/sheet_standin/SheetStandinServer.h"

namespace SheetStandin {
namespace {

// The categories overlap on purpose. "cold" matches two rows and "tool" matches two, but only
// "tissue" has both, so each combination of filters gives a different list of keys. The tab
// without rows tells "nothing there" apart from "no such tab".
constexpr const char* DOCUMENT = R"({
  "sheetId": "doc1",
  "tabs": {
    "Cold": [
      {"category1": "cold", "category2": "bgm", "type": "Bgm", "key": "bgm_cold"},
      {"category1": "cold", "category2": "tool", "type": "Effect", "key": "tissue"},
      {"category1": "common", "category2": "tool", "type": "Effect", "key": "pop"}
    ],
    "Empty": []
  }
})";

// Parses afresh on each call, so every test gives its server a document of its own and an upload
// in one test cannot show up in another.
SheetDocument Document() {
    std::string error;
    auto doc = SheetDocument::Parse(DOCUMENT, error);
    EXPECT_TRUE(doc) << error;
    return *doc;
}

// The values are pasted in as they are, without URL escaping, so pass only text that needs none.
// An empty category is still sent, as "category1=", and selects without regard to that column.
std::string Query(const std::string& tab, const std::string& c1, const std::string& c2,
                  const std::string& id = "doc1") {
    return "/exec?sheetName=" + tab + "&category1=" + c1 + "&category2=" + c2 + "&sheetId=" + id;
}

// Reduces a reply to its keys in row order, so one vector comparison checks both selection and
// order. A row without the member gives "<no key>", while a key that is present but empty stays
// "".
std::vector<std::string> Keys(const std::string& body) {
    std::vector<std::string> keys;
    const Json reply = Json::parse(body, nullptr, false);
    // Parsing without exceptions turns malformed text into a value that is not an object, which
    // ends up here too. The marker string matches no expected list, so the failed comparison
    // prints the body that came instead.
    if (!reply.is_object() || !reply.contains("datas")) return {"<not the sheet form: " + body + ">"};
    for (const Json& row : reply["datas"]) keys.push_back(row.value("key", "<no key>"));
    return keys;
}

// Downloads only read, so one server can take all the cases in turn. A category that matches
// nothing and a tab with no rows both give an empty list, while an unknown tab or another document
// gives an error object.
TEST(SheetStandin, ServesTheRowsTheTabAndCategoriesSelect) {
    struct Case {
        const char* name;
        std::string path;
        std::vector<std::string> keys;  // empty with `error`: an error object
        bool error;
    } cases[] = {
        {"WholeTab", Query("Cold", "", ""), {"bgm_cold", "tissue", "pop"}, false},
        {"FirstCategory", Query("Cold", "cold", ""), {"bgm_cold", "tissue"}, false},
        {"BothCategories", Query("Cold", "cold", "tool"), {"tissue"}, false},
        {"SecondCategoryOnly", Query("Cold", "", "tool"), {"tissue", "pop"}, false},
        {"NothingSelected", Query("Cold", "lobby", ""), {}, false},
        {"EmptyTab", Query("Empty", "", ""), {}, false},
        {"UnknownTab", Query("Lobby", "", ""), {}, true},
        {"OtherDocument", Query("Cold", "", "", "doc2"), {}, true},
    };
    SheetStandinThread standin(Document());
    ASSERT_TRUE(standin.Started());
    httplib::Client client("127.0.0.1", standin.server().port());
    for (const Case& c : cases) {
        auto reply = client.Get(c.path.c_str());
        ASSERT_TRUE(reply) << c.name;
        // The status is 200 for the error cases as well: a client learns of a bad tab or document
        // from the body alone.
        EXPECT_EQ(reply->status, 200) << c.name;
        const Json body = Json::parse(reply->body, nullptr, false);
        if (c.error) {
            EXPECT_EQ(body.value("result", ""), "error") << c.name << ": " << reply->body;
        } else {
            EXPECT_EQ(Keys(reply->body), c.keys) << c.name;
        }
    }
}

// The upload selects category1 "cold", which covers the first two of the three rows. The two new
// rows take their place and "pop" keeps its position after them, so the order checked is new1,
// new2, pop.
TEST(SheetStandin, AnUploadReplacesTheSelectedRowsInPlace) {
    SheetStandinThread standin(Document());
    httplib::Client client("127.0.0.1", standin.server().port());
    // The second row has no type and neither has a category2, which shows that an upload may leave
    // out columns.
    const std::string body =
        R"({"datas":[{"category1":"cold","type":"UI","key":"new1"},{"category1":"cold","key":"new2"}]})";
    auto reply = client.Post(Query("Cold", "cold", "").c_str(), body, "application/json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body, R"({"result":"success"})");
    EXPECT_EQ(Keys(client.Get(Query("Cold", "", "").c_str())->body), (std::vector<std::string>{"new1", "new2", "pop"}));

    // The upload was the first request this server saw, so it is at the front, before the download
    // that followed it. Requests() returns a copy, which later requests do not alter.
    const SheetRequest recorded = standin.server().Requests().front();
    EXPECT_EQ(recorded.method, "POST");
    EXPECT_EQ(recorded.body, body);
    EXPECT_EQ(recorded.contentType, "application/json");
    EXPECT_EQ(recorded.Query("category1"), "cold");

    // These go to the whole tab, so if one were taken by mistake all three rows would be lost and
    // the last check would notice. They fail at different depths: no JSON, an array at the top, no
    // "datas", "datas" that is not a list, and a list whose entry is not a row.
    for (const char* notTheForm : {"", "[]", "{}", R"({"datas":{}})", R"({"datas":[1]})", "<html></html>"}) {
        auto refused = client.Post(Query("Cold", "", "").c_str(), notTheForm, "application/json");
        ASSERT_TRUE(refused);
        EXPECT_EQ(Json::parse(refused->body).value("result", ""), "error") << notTheForm;
    }
    EXPECT_EQ(Keys(client.Get(Query("Cold", "", "").c_str())->body), (std::vector<std::string>{"new1", "new2", "pop"}))
        << "refused uploads change nothing";
}

// The fault is switched on a running server between requests, so each case also shows that the one
// before it leaves nothing behind.
TEST(SheetStandin, EachFaultAnswersAsItsNameSays) {
    struct Case {
        const char* name;
        ESheetFault fault;
        int status;
        std::string body;  // exact, or "" to check `keys`
        std::vector<std::string> keys;
    } cases[] = {
        {"Html", ESheetFault::Html, 200, "<html", {}},
        {"EmptyBody", ESheetFault::EmptyBody, 200, "", {}},
        {"EmptyObject", ESheetFault::EmptyObject, 200, "{}", {}},
        {"ErrorStatus", ESheetFault::ErrorStatus, 500, R"({"result":"error","message":"the script failed"})", {}},
        {"EmptySheet", ESheetFault::EmptySheet, 200, R"({"datas":[]})", {}},
        {"BadRows",
         ESheetFault::BadRows,
         200,
         "",
         {"bgm_cold", "odd_lower_case", "tissue", "odd_music", "pop", "", "<no key>"}},
    };
    SheetStandinThread standin(Document());
    httplib::Client client("127.0.0.1", standin.server().port());
    for (const Case& c : cases) {
        standin.server().SetFault(c.fault);
        auto reply = client.Get(Query("Cold", "", "").c_str());
        ASSERT_TRUE(reply) << c.name;
        EXPECT_EQ(reply->status, c.status) << c.name;
        // The fault picks the kind of comparison, not the emptiness of the body field: the "" of
        // EmptyBody is an exact expected body, while BadRows is checked by its keys.
        if (c.fault == ESheetFault::Html) {
            // rfind with start position 0 can match only at the very beginning, which makes this a
            // prefix test.
            EXPECT_EQ(reply->body.rfind("<!DOCTYPE html>", 0), 0u) << reply->body;
        } else if (c.fault == ESheetFault::BadRows) {
            // The real rows keep their order with the odd ones mixed in between. The list ends
            // with a row whose key is empty and one that has no key at all, two cases a reader has
            // to skip separately.
            EXPECT_EQ(Keys(reply->body), c.keys);
        } else {
            EXPECT_EQ(reply->body, c.body) << c.name;
        }
    }
}

// The first reply carries only a Location, and the real answer waits there for one GET, even when
// the request was a POST. A second fetch of the same location finds nothing and gets 404.
TEST(SheetStandin, RedirectsOnceToTheAnswer) {
    SheetStandinThread standin(Document(), ESheetFault::Redirect);
    httplib::Client client("127.0.0.1", standin.server().port());
    auto first = client.Post(Query("Cold", "common", "").c_str(), R"({"datas":[{"key":"pop2"}]})", "application/json");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 302);
    const std::string location = first->get_header_value("Location");
    auto answer = client.Get(location.c_str());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, R"({"result":"success"})");
    EXPECT_EQ(client.Get(location.c_str())->status, 404) << "an answer is fetched once";

    // Now the client follows the redirect itself. Finding "pop2" in the last place proves that the
    // earlier POST changed the document although its own reply was only a redirect.
    client.set_follow_location(true);
    EXPECT_EQ(Keys(client.Get(Query("Cold", "", "").c_str())->body),
              (std::vector<std::string>{"bgm_cold", "tissue", "pop2"}));
}

// Started() looks only at the port number, so it holds here even though nothing is listening on
// that port.
TEST(SheetStandin, RefusingLeavesItsPortClosed) {
    SheetStandinThread standin(Document(), ESheetFault::Refuse);
    ASSERT_TRUE(standin.Started());
    httplib::Client client("127.0.0.1", standin.server().port());
    client.set_connection_timeout(2);
    auto reply = client.Get(Query("Cold", "", "").c_str());
    EXPECT_FALSE(reply);
    // The kind of error matters: it shows that the connection itself failed, not that a reply was
    // cut short or timed out while being read.
    EXPECT_EQ(reply.error(), httplib::Error::Connection);
}

// A command line counts as good when the error text stays empty. The fault and the data path are
// compared only for good ones, so the fault given in a failing case has no effect. Port 0 is
// valid, but leaving the port out is not.
TEST(SheetStandin, ReadsItsCommandLine) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool ok;
        ESheetFault fault;
    } cases[] = {
        {"PortOnly", {"--port", "0"}, true, ESheetFault::None},
        {"Fault", {"--port", "8123", "--fault", "empty-object"}, true, ESheetFault::EmptyObject},
        {"NoPort", {"--fault", "html"}, false, ESheetFault::Html},
        {"BadPort", {"--port", "http"}, false, ESheetFault::None},
        {"UnknownFault", {"--port", "0", "--fault", "slow"}, false, ESheetFault::None},
        {"MissingValue", {"--port"}, false, ESheetFault::None},
        {"Stray", {"--port", "0", "extra"}, false, ESheetFault::None},
    };
    for (const Case& c : cases) {
        std::string error;
        const SheetStandinOptions options = ParseOptions(c.args, "default.json", error);
        EXPECT_EQ(error.empty(), c.ok) << c.name << ": " << error;
        if (c.ok) {
            EXPECT_EQ(options.fault, c.fault) << c.name;
            EXPECT_EQ(options.dataPath, "default.json") << c.name;
        }
    }
}

// Ties the test to the shipped data: the "Lobby" tab must exist and hold exactly one row for
// "lobby" and "bgm". Adding a second such row to the sheet means changing this count too.
TEST(SheetStandin, TheShippedSheetLoads) {
    std::string error;
    auto doc = SheetDocument::Load(std::string(HOSPITAL_ASSETS_DIR) + "/sheet/sound_sheet.json", error);
    ASSERT_TRUE(doc) << error;
    EXPECT_TRUE(doc->HasTab("Lobby"));
    EXPECT_EQ(doc->Select("Lobby", "lobby", "bgm").size(), 1u);
}

}  // namespace
}  // namespace SheetStandin
