/*
 * Drives WebRequest and Net end to end: a test scripts replies on its local server, creates a
 * request, steps frames until it is done, then compares what the request kept with what the server
 * saw. Most behaviour is laid out in tables whose rows run as separate tests through one shared
 * body. Two clocks matter throughout: server delays run in wall time, while request time-outs
 * count frame time, and the reply wait and reply pacing decide how the two meet. Those settings
 * and the picture decoder belong to Net rather than to a request, so they must be set before the
 * frames that depend on them.
 */
#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/net/Json.h"
#include "engine/net/Net.h"
#include "engine/net/TestServer.h"
#include "engine/net/UrlEscape.h"
#include "engine/testing/EngineTest.h"

// Requests over real HTTP to a server on 127.0.0.1. Each test has its own server on a free port;
// every loop below is bounded in frames, and a headless frame waits for the replies of the
// requests it sent (at most a few seconds each).
namespace Engine {
namespace {

using Testing::TestReply;
using Testing::TestServer;
using Fields = std::vector<std::pair<std::string, std::string>>;

constexpr int MAX_FRAMES = 600;  // 10 s of frames; a loopback answer takes a few

// Texture2D belongs to the render module; here the decoded thing only has to be recognisable.
struct FakePicture {
    int width;
    int height;
};
// The aliasing constructor shares ownership with p but exposes the address as a Texture2D. The
// last release therefore still deletes a FakePicture, and the pointer must never be used as a real
// texture, only cast back by AsPicture.
std::shared_ptr<Texture2D> AsTexture(std::shared_ptr<FakePicture> p) {
    return std::shared_ptr<Texture2D>(p, reinterpret_cast<Texture2D*>(p.get()));
}
// Valid only for pointers made by AsTexture, since the cast is unchecked. A null texture gives a
// null picture.
const FakePicture* AsPicture(const std::shared_ptr<Texture2D>& t) {
    return reinterpret_cast<const FakePicture*>(t.get());
}

// A made-up picture format: "PIC", a NUL, then width and height bytes.
const std::string PICTURE_BYTES("PIC\0\x02\x03\xFF", 7);
// Global because the decoder is a plain function with no object to count in. SetUp sets it back to
// zero, so each test sees only its own calls.
int g_decodeCalls = 0;
std::shared_ptr<Texture2D> DecodeFakePicture(std::span<const uint8_t> bytes, std::string& error) {
    ++g_decodeCalls;
    // Six bytes are the least that hold the four-byte mark and the two sizes, and the length test
    // must come first so that the later reads stay in range. PICTURE_BYTES has seven: bytes 4 and
    // 5 give width 2 and height 3, and the trailing 0xFF is ignored.
    if (bytes.size() < 6 ||
        std::string_view(reinterpret_cast<const char*>(bytes.data()), 4) != std::string_view("PIC\0", 4)) {
        error = "not a picture";
        return nullptr;
    }
    return AsTexture(std::make_shared<FakePicture>(FakePicture{bytes[4], bytes[5]}));
}

// Writes callbacks and routine wake-ups into one list, so a test can compare their relative order
// as well as their content. It is a Behaviour so that it can own both kinds of waiting and be
// destroyed in the middle of them.
class Listener : public Behaviour {
public:
    std::vector<std::string> heard;
    Action<const WebRequest&> Hear(std::string tag) {
        // Passing this as the owner ties the callback to the listener's life; the raw this
        // captured by the lambda relies on that. The tag is captured by value because the callback
        // runs long after Hear has returned.
        return Action<const WebRequest&>(this,
                                         [this, tag](const WebRequest& r) { heard.push_back(tag + ":" + r.text()); });
    }
    // The request is taken by value, so the suspended coroutine holds a reference of its own. A
    // reference parameter would dangle once the caller's variable went out of scope.
    Routine CAwait(std::shared_ptr<WebRequest> request) {
        co_await request;
        // The error text is part of the entry: a successful request leaves a bare "resumed:", an
        // aborted one "resumed:aborted".
        heard.push_back("resumed:" + request->error());
    }
};

class WebRequestTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallNet();
        g_decodeCalls = 0;
        Net::SetPictureDecoder(DecodeFakePicture);
        // A server that found no port would make every later check fail in a confusing way, so the
        // test stops here.
        ASSERT_GT(server.port(), 0);
    }
    void TearDown() override {
        // The decoder and the pacing outlive a single test, so they are put back before the next
        // one starts.
        Net::SetPictureDecoder(nullptr);
        Net::SetReplyPacing(EReplyPacing::SentFrame);
        EngineTest::TearDown();
    }

    // Steps no frame when the request is already done, and gives up after MAX_FRAMES. Callers
    // assert the result, so a request that never ends fails the test instead of hanging it.
    bool StepUntilDone(const std::shared_ptr<WebRequest>& r) {
        for (int i = 0; i < MAX_FRAMES && !r->IsDone(); ++i) StepFrames(1);
        return r->IsDone();
    }

    TestServer server;
};

// --- every kind of request -------------------------------------------------------------------

struct KindCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the tables capture nothing. The
    // address is passed in at run time, since the server's port is not known when the table is
    // built.
    std::shared_ptr<WebRequest> (*make)(const std::string& url);
    TestReply reply;
    const char* method;       // as the server saw it
    const char* contentType;  // as the server saw it
    std::string sentBody;
    std::string text;  // what the request keeps
    // GoogleTest finds this friend by argument lookup and prints the row's name in place of a raw
    // dump of the struct.
    friend void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }
};

// The names are added out of alphabetical order and one value holds a space, so sorting or missing
// escapes would show. The encoded body is b=x%20y&a=1.
WebForm TwoFields() {
    WebForm f;
    f.AddField("b", "x y");
    f.AddField("a", 1);
    return f;
}

// Bodies with a NUL inside are built with an explicit length, as a plain literal would stop at the
// first zero byte. The HEAD row scripts a body on purpose and expects none to be kept. The empty
// form still announces its content type although it sends no bytes.
const KindCase KIND_CASES[] = {
    {"GET text", [](const std::string& u) { return WebRequest::Get(u); }, TestReply::Json(R"({"a":1})"), "GET", "", "",
     R"({"a":1})"},
    {"GET bytes", [](const std::string& u) { return WebRequest::Get(u); },
     TestReply::Bytes(std::string("\0\x01\xFF\xFE", 4), "application/octet-stream"), "GET", "", "",
     std::string("\0\x01\xFF\xFE", 4)},
    {"HEAD", [](const std::string& u) { return WebRequest::Head(u); }, TestReply::Json(R"({"ignored":true})"), "HEAD",
     "", "", ""},
    {"form POST", [](const std::string& u) { return WebRequest::Post(u, TwoFields()); }, TestReply::Json("{}"), "POST",
     "application/x-www-form-urlencoded", "b=x%20y&a=1", "{}"},
    {"empty form POST", [](const std::string& u) { return WebRequest::Post(u, WebForm()); }, TestReply::Json("{}"),
     "POST", "application/x-www-form-urlencoded", "", "{}"},
    {"raw JSON POST",
     [](const std::string& u) {
         // The three escaped bytes are one UTF-8 character. A raw body goes out untouched, so the
         // server must see these same bytes and not percent escapes.
         return WebRequest::PostRaw(u, "{\"datas\":[{\"key\":\"\xED\x95\x9C\"}]}", "application/json; charset=utf-8");
     },
     TestReply::Json(R"({"result":"success"})"), "POST", "application/json; charset=utf-8",
     "{\"datas\":[{\"key\":\"\xED\x95\x9C\"}]}", R"({"result":"success"})"},
    {"picture download", [](const std::string& u) { return WebRequest::GetTexture(u); },
     TestReply::Bytes(PICTURE_BYTES, "image/png"), "GET", "", "", PICTURE_BYTES},
};

// Each table row gets a fresh fixture, and with it a fresh server, so request counts start from
// zero in every case.
class WebRequestKindTest : public WebRequestTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(WebRequestKindTest, ReachesTheServerAndKeepsTheReply) {
    const KindCase& c = GetParam();
    server.SetReply("/kind", c.reply);
    auto r = c.make(server.Url("/kind"));
    ASSERT_TRUE(StepUntilDone(r));
    EXPECT_EQ(r->result(), EWebResult::Success) << r->error();
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->text(), c.text);
    // Builds the string from pointer and size, so bytes after an embedded NUL are compared too.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->data().data()), r->data().size()), c.text);
    EXPECT_EQ(r->uploadText(), c.sentBody);

    const auto seen = server.Requests();
    // An assertion rather than an expectation, because the lines below index the first element.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, c.method);
    EXPECT_EQ(seen[0].path, "/kind");
    EXPECT_EQ(seen[0].contentType, c.contentType);
    EXPECT_EQ(seen[0].body, c.sentBody);

    if (r->isPicture()) {
        ASSERT_NE(r->texture(), nullptr);
        EXPECT_EQ(AsPicture(r->texture())->width, 2);
        EXPECT_EQ(AsPicture(r->texture())->height, 3);
    } else {
        EXPECT_EQ(r->texture(), nullptr);
        // Only GetTexture may reach the decoder, even when another reply carries arbitrary bytes.
        EXPECT_EQ(g_decodeCalls, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, WebRequestKindTest, ::testing::ValuesIn(KIND_CASES));

// --- the form body ---------------------------------------------------------------------------

TEST_F(WebRequestTest, FormFieldsArriveInOrderAndPercentEncoded) {
    WebForm form;
    form.AddField("title", "emma");
    form.AddField("shelf", "novels");
    form.AddField("language", "korean");
    form.AddField("edition", "1.0.3");
    form.AddField("copies", 13);
    form.AddField("stars", 5);
    // Holds every character that could break the body apart: a bare & would start a new field, =
    // would look like a separator, + would read back as a space and % would start an escape.
    form.AddField("text", "\xEC\xA2\x8B\xEC\x95\x84\xEC\x9A\x94 & more=1+1 100%");
    auto r = WebRequest::Post(server.Url("/library/review"), form);
    ASSERT_TRUE(StepUntilDone(r));
    ASSERT_EQ(r->result(), EWebResult::Success) << r->error();

    const std::string expected =
        "title=emma&shelf=novels&language=korean&edition=1.0.3&copies=13&stars=5"
        "&text=%EC%A2%8B%EC%95%84%EC%9A%94%20%26%20more%3D1%2B1%20100%25";
    // What the request reports for logs must be byte for byte what the server received below.
    EXPECT_EQ(r->uploadText(), expected);
    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].body, expected);
    // The server's decoded view closes the circle: the fields come back in the order and with the
    // values that were added.
    EXPECT_EQ(seen[0].form, form.fields());
}

TEST_F(WebRequestTest, EscapedQueryValuesArriveWhole) {
    // Each special character here would change the address if left bare: & would begin another
    // parameter, and # would begin a fragment, which is not sent to the server at all.
    const std::string sheet = "Cold & Flu #1/\xED\x95\x9C?";
    auto r = WebRequest::Get(server.Url("/exec?sheetName=" + EscapeUrl(sheet) + "&category1=" + EscapeUrl("a=b")));
    ASSERT_TRUE(StepUntilDone(r));
    ASSERT_EQ(r->result(), EWebResult::Success) << r->error();
    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/exec");
    EXPECT_EQ(seen[0].query, "sheetName=Cold%20%26%20Flu%20%231%2F%ED%95%9C%3F&category1=a%3Db");
    // A query string has the same name=value form as a form body, so WebForm::Parse can check that
    // the values decode to the originals.
    EXPECT_EQ(WebForm::Parse(seen[0].query).fields(), (Fields{{"sheetName", sheet}, {"category1", "a=b"}}));
}

// --- failures --------------------------------------------------------------------------------

struct FailureCase {
    const char* name;
    TestReply reply;
    bool refused;  // ask a port nobody listens on
    EWebResult result;
    long status;
    // Matched as a substring, since the full wording of a connection error comes from the
    // transport.
    const char* errorPart;
    std::string text;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

// An HTTP error is still a reply, so its status and body survive. The connection errors have no
// reply to keep, so their status is 0 and their text is empty.
const FailureCase FAILURE_CASES[] = {
    {"404 keeps its body", TestReply::Status(404, R"({"success":"false"})"), false, EWebResult::HttpError, 404,
     "HTTP/1.1 404 Not Found", R"({"success":"false"})"},
    {"500 with an HTML page", TestReply::Html(), false, EWebResult::HttpError, 500, "HTTP/1.1 500",
     TestReply::Html().body},
    {"refused connection", {}, true, EWebResult::ConnectionError, 0, "connect", ""},
    {"closed without a reply", TestReply::Closed(), false, EWebResult::ConnectionError, 0, "Empty reply", ""},
};

class WebRequestFailureTest : public WebRequestTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WebRequestFailureTest, ReportsTheErrorWithText) {
    // A copy, because the status may be changed on the next line and the parameter itself is
    // const.
    FailureCase c = GetParam();
    // Html() by itself counts as a successful reply, which BODY_CASES relies on, so the 500 row
    // has to set its status here.
    if (c.status == 500) c.reply.status = 500;
    server.SetReply("/fail", c.reply);
    // For the refused row the scripted reply is never asked for, as the address points at another
    // port.
    const std::string url =
        c.refused ? "http://127.0.0.1:" + std::to_string(TestServer::UnusedPort()) + "/fail" : server.Url("/fail");
    auto r = WebRequest::Post(url, TwoFields());
    ASSERT_TRUE(StepUntilDone(r));
    EXPECT_EQ(r->result(), c.result);
    EXPECT_EQ(r->responseCode(), c.status);
    EXPECT_NE(r->error().find(c.errorPart), std::string::npos) << r->error();
    EXPECT_EQ(r->text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Failures, WebRequestFailureTest, ::testing::ValuesIn(FAILURE_CASES));

// Describe pairs the JSON key with the member it fills, which is how Json::Read learns the shape
// of the record.
struct ReplyRecord {
    std::string success;
    template <class V>
    void Describe(V& v) {
        v.Field("success", success);
    }
};

struct BodyCase {
    const char* name;
    TestReply reply;
    // Whether reading the body should produce a record; the transfer is expected to succeed in
    // every row.
    bool record;
    friend void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }
};

const BodyCase BODY_CASES[] = {
    {"HTML instead of JSON", TestReply::Html(), false},
    {"an empty body", TestReply::Empty(), false},
    {"cut-off JSON", TestReply::Json(R"({"success":"tr)"), false},
    {"a JSON reply", TestReply::Json(R"({"success":"true"})"), true},
};

class WebRequestBodyTest : public WebRequestTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(WebRequestBodyTest, OnlyAJsonBodyGivesARecord) {
    const BodyCase& c = GetParam();
    server.SetReply("/init", c.reply);
    auto r = WebRequest::Post(server.Url("/init"), WebForm());
    ASSERT_TRUE(StepUntilDone(r));
    // The transfer itself succeeded; only reading the body fails.
    ASSERT_EQ(r->result(), EWebResult::Success) << r->error();
    EXPECT_EQ(r->text(), c.reply.body);
    std::string error;
    std::optional<ReplyRecord> record = Json::Read<ReplyRecord>(r->text(), &error);
    EXPECT_EQ(record.has_value(), c.record) << error;
    // The error text and the record exclude each other: text is set exactly when no record came
    // back.
    EXPECT_EQ(error.empty(), c.record);
}

INSTANTIATE_TEST_SUITE_P(Bodies, WebRequestBodyTest, ::testing::ValuesIn(BODY_CASES));

// --- time-outs -------------------------------------------------------------------------------

struct TimeoutCase {
    const char* name;
    std::shared_ptr<WebRequest> (*make)(const std::string& url);
    // In seconds of frame time. The values differ between rows so that a fixed limit used in place
    // of the setting would not pass them all.
    double timeout;
    friend void PrintTo(const TimeoutCase& c, std::ostream* os) { *os << c.name; }
};

const TimeoutCase TIMEOUT_CASES[] = {
    {"HEAD after 0.2 s", [](const std::string& u) { return WebRequest::Head(u); }, 0.2},
    {"GET after 0.3 s", [](const std::string& u) { return WebRequest::Get(u); }, 0.3},
    {"form POST after 0.5 s", [](const std::string& u) { return WebRequest::Post(u, TwoFields()); }, 0.5},
};

class WebRequestTimeoutTest : public WebRequestTest, public ::testing::WithParamInterface<TimeoutCase> {};

TEST_P(WebRequestTimeoutTest, AHungServerTimesOutOnTheFrameClock) {
    const TimeoutCase& c = GetParam();
    server.SetReply("/hang", TestReply::Hang());
    auto r = c.make(server.Url("/hang"));
    r->SetTimeout(c.timeout);
    // Sends at once instead of at the next poll, so the clock read on the next line is the true
    // start of the time-out.
    r->Send();
    const double sentAt = Time::unscaledTimeAsDouble();
    ASSERT_TRUE(StepUntilDone(r));
    const double elapsed = Time::unscaledTimeAsDouble() - sentAt;
    EXPECT_EQ(r->result(), EWebResult::ConnectionError);
    EXPECT_EQ(r->error(), "timeout");
    EXPECT_EQ(r->responseCode(), 0);
    // The engine's limit ended it, not curl's wall-clock backstop at twice the value.
    EXPECT_GE(elapsed, c.timeout - 1e-9);
    // Allows two frames of 1/60 s for noticing the limit: a time-out of 0.2 s must end between 0.2
    // s and about 0.233 s. The lower bound gives way by a billionth to absorb rounding in the
    // summed frame times.
    EXPECT_LE(elapsed, c.timeout + 2.0 / 60);
    // The server did receive the request, so the time ran out while waiting for the reply and not
    // while connecting.
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(Net::InFlightCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Timeouts, WebRequestTimeoutTest, ::testing::ValuesIn(TIMEOUT_CASES));

TEST_F(WebRequestTest, ASlowAnswerWithinTheTimeoutSucceeds) {
    // The delay is wall time and shorter than the default reply wait, as the quarter-second row of
    // SENT_FRAME_CASES shows, so little frame time passes before the answer.
    server.SetReply("/slow", TestReply::Json(R"({"success":"true"})").Delayed(0.2));
    auto r = WebRequest::Post(server.Url("/slow"), TwoFields());
    r->SetTimeout(5);
    ASSERT_TRUE(StepUntilDone(r));
    EXPECT_EQ(r->result(), EWebResult::Success) << r->error();
    EXPECT_EQ(r->text(), R"({"success":"true"})");
}

// --- redirects -------------------------------------------------------------------------------

struct RedirectCase {
    const char* name;
    bool post;
    int status;
    bool relative;
    // This and secondBody describe the follow-up request as the server should see it at /new; the
    // first request is always what the caller made.
    const char* secondMethod;
    std::string secondBody;
    friend void PrintTo(const RedirectCase& c, std::ostream* os) { *os << c.name; }
};

// After a 302 or 303 the POST turns into a GET and its body is dropped, while a 307 keeps both, so
// the form has to be sent a second time. Relative and absolute targets are mixed in to check that
// both resolve to the same server.
const RedirectCase REDIRECT_CASES[] = {
    {"GET answered by 302", false, 302, false, "GET", ""},
    {"GET answered by 301 to a relative address", false, 301, true, "GET", ""},
    {"POST answered by 302 goes on as a GET", true, 302, false, "GET", ""},
    {"POST answered by 303 goes on as a GET", true, 303, true, "GET", ""},
    {"POST answered by 307 is repeated, as HTTP requires", true, 307, false, "POST", "b=x%20y&a=1"},
};

class WebRequestRedirectTest : public WebRequestTest, public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(WebRequestRedirectTest, FollowsToTheNewAddress) {
    const RedirectCase& c = GetParam();
    server.SetReply("/old", TestReply::Redirect(c.relative ? "/new" : server.Url("/new"), c.status));
    server.SetReply("/new", TestReply::Json(R"({"moved":true})"));
    auto r = c.post ? WebRequest::Post(server.Url("/old"), TwoFields()) : WebRequest::Get(server.Url("/old"));
    ASSERT_TRUE(StepUntilDone(r));
    EXPECT_EQ(r->result(), EWebResult::Success) << r->error();
    // The request reports only the last reply; the 3xx status in between is not visible to the
    // caller.
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->text(), R"({"moved":true})");
    const auto seen = server.Requests();
    // One request for each hop. A count of one would mean the redirect was not followed, and the
    // checks below need both entries.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, c.post ? "POST" : "GET");
    EXPECT_EQ(seen[1].path, "/new");
    EXPECT_EQ(seen[1].method, c.secondMethod);
    EXPECT_EQ(seen[1].body, c.secondBody);
}

INSTANTIATE_TEST_SUITE_P(Redirects, WebRequestRedirectTest, ::testing::ValuesIn(REDIRECT_CASES));

TEST_F(WebRequestTest, AnHttpsPeerWhoseCertificateCannotBeVerifiedIsRefused) {
    // A second server with its own port, which the check in SetUp does not cover.
    TestServer tls(TestServer::EScheme::HttpsSelfSigned);
    ASSERT_GT(tls.port(), 0);
    auto r = WebRequest::Get(tls.Url("/secret"));
    ASSERT_TRUE(StepUntilDone(r));
    EXPECT_EQ(r->result(), EWebResult::ConnectionError);
    EXPECT_NE(r->error().find("certificate"), std::string::npos) << r->error();
    // Refused during the handshake: the request itself never reached the server.
    EXPECT_EQ(tls.RequestCount(), 0u);
}

TEST_F(WebRequestTest, ARedirectLoopEndsAsAConnectionError) {
    server.SetReply("/loop", TestReply::Redirect("/loop"));
    auto r = WebRequest::Get(server.Url("/loop"));
    ASSERT_TRUE(StepUntilDone(r));
    EXPECT_EQ(r->result(), EWebResult::ConnectionError);
    EXPECT_NE(r->error().find("redirect"), std::string::npos) << r->error();
    // The first request plus ten followed redirects make eleven; the redirect in the eleventh
    // reply is the one that is not followed.
    EXPECT_EQ(server.RequestCount(), 11u);
}

// --- order, cancellation, owners -------------------------------------------------------------

// --- which frame a reply comes in --------------------------------------------------------------

struct SentFrameCase {
    const char* name;
    double delay;  // wall time the server takes to answer
    double wait;   // the longest a frame waits for one reply
    // Whether the request is already done after the single frame that sends it.
    bool inTheSendFrame;
    friend void PrintTo(const SentFrameCase& c, std::ostream* os) { *os << c.name; }
};

// The last two rows share a delay of 0.25 s and differ only in the wait. With 0.05 s the sending
// frame gives up first and leaves the request in flight for a later frame.
const SentFrameCase SENT_FRAME_CASES[] = {
    {"an immediate reply", 0, Net::DEFAULT_REPLY_WAIT, true},
    {"a reply a quarter of a second late", 0.25, Net::DEFAULT_REPLY_WAIT, true},
    {"a reply later than the frame waits", 0.25, 0.05, false},
};

class SentFrameTest : public WebRequestTest, public ::testing::WithParamInterface<SentFrameCase> {};

TEST_P(SentFrameTest, AHeadlessReplyComesInTheFrameItsRequestWentOutWhenItComesWithinTheWait) {
    const SentFrameCase& c = GetParam();
    // Has to come before the frame step, as that frame's poll both sends the request and waits for
    // its reply.
    Net::SetReplyWait(c.wait);
    server.SetReply("/reply", TestReply::Json("here").Delayed(c.delay));
    auto r = WebRequest::Get(server.Url("/reply"));
    StepFrames(1);  // sent in this frame's poll
    EXPECT_EQ(r->IsDone(), c.inTheSendFrame);
    ASSERT_TRUE(StepUntilDone(r));
    EXPECT_EQ(r->text(), "here");
}

INSTANTIATE_TEST_SUITE_P(Waits, SentFrameTest, ::testing::ValuesIn(SENT_FRAME_CASES));

struct PacingCase {
    const char* name;
    EReplyPacing pacing;
    // The exact order expected from the listener. In both rows the callback of the second request
    // comes before the routine that waits on the same request.
    std::vector<std::string> heard;
    bool sameFrame;  // both done in the frame they were sent in
    friend void PrintTo(const PacingCase& c, std::ostream* os) { *os << c.name; }
};

const PacingCase PACING_CASES[] = {
    // Headless: both in the frame they went out, in the order they went out.
    {"SentFrame", EReplyPacing::SentFrame, {"first:slow", "second:fast", "resumed:"}, true},
    // A window's frames are paced by its display: each reply is heard in the first frame after it came.
    {"Arrival", EReplyPacing::Arrival, {"second:fast", "resumed:", "first:slow"}, false},
};

class ReplyPacingTest : public WebRequestTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(ReplyPacingTest, DecidesWhenASlowAndAFastReplyAreHeard) {
    const PacingCase& c = GetParam();
    // Set before the requests are created, so that both live entirely under one pacing.
    Net::SetReplyPacing(c.pacing);
    server.SetReply("/slow", TestReply::Json("slow").Delayed(0.3));
    server.SetReply("/fast", TestReply::Json("fast"));
    Listener* l = GameObject::Create("listener")->AddComponent<Listener>();
    auto first = WebRequest::Post(server.Url("/slow"), TwoFields());
    auto second = WebRequest::Post(server.Url("/fast"), TwoFields());
    first->OnCompleted(l->Hear("first"));
    second->OnCompleted(l->Hear("second"));
    // The routine waits on the fast request only, so its position in the list shows when that one
    // finished relative to the slow one.
    l->StartCoroutine(l->CAwait(second));
    // Nothing paces frames that do not wait, so virtual time may run far ahead of the delay.
    first->SetTimeout(1e9);
    second->SetTimeout(1e9);
    int firstDone = -1, secondDone = -1;
    // The bound is this large because under Arrival the frames spin freely while 0.3 s of wall
    // time passes. MAX_FRAMES could be used up long before the slow reply came.
    for (int i = 0; i < 100'000'000 && !first->IsDone(); ++i) {
        StepFrames(1);
        // Keeps only the first frame in which the fast request was seen done; the check for a
        // negative value stops later frames from overwriting it.
        if (second->IsDone() && secondDone < 0) secondDone = Time::frameCount();
    }
    ASSERT_TRUE(first->IsDone());
    firstDone = Time::frameCount();
    EXPECT_EQ(l->heard, c.heard);
    if (c.sameFrame) {
        // Frame 1 is the first one stepped, the same frame whose poll sent both requests.
        EXPECT_EQ(firstDone, 1);
        EXPECT_EQ(secondDone, 1);
    } else {
        // Only the order is checked, since the frame numbers depend on how fast the machine runs
        // the loop.
        EXPECT_LT(secondDone, firstDone);
    }
}

// The row names become part of the test names here, which GoogleTest allows only for letters,
// digits and underscores. The other tables have names with spaces and keep the default numbering.
INSTANTIATE_TEST_SUITE_P(Pacings, ReplyPacingTest, ::testing::ValuesIn(PACING_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebRequestTest, ManyRequestsInFlightAllComplete) {
    // Answers every path that has no reply of its own, so the 24 addresses need no separate setup.
    server.SetDefaultReply(TestReply::Json("ok"));
    std::vector<std::shared_ptr<WebRequest>> requests;
    // The vector holds the references. Without it each request would be released at the end of its
    // loop step and never complete.
    for (int i = 0; i < 24; ++i) requests.push_back(WebRequest::Get(server.Url("/n" + std::to_string(i))));
    StepFrames(1);
    // All went out in the first frame's poll; none waits for another to finish.
    for (const auto& r : requests) EXPECT_TRUE(r->isSent());
    for (const auto& r : requests) ASSERT_TRUE(StepUntilDone(r));
    for (const auto& r : requests) EXPECT_EQ(r->text(), "ok");
    EXPECT_EQ(server.RequestCount(), 24u);
    EXPECT_EQ(Net::InFlightCount(), 0);
}

TEST_F(WebRequestTest, AbortingATransferWakesItsRoutineAtOnce) {
    // The server never answers, so each frame would otherwise stall for the full default wait.
    Net::SetReplyWait(0.05);
    server.SetReply("/hang", TestReply::Hang());
    Listener* l = GameObject::Create("listener")->AddComponent<Listener>();
    auto r = WebRequest::Get(server.Url("/hang"));
    r->OnCompleted(l->Hear("callback"));
    l->StartCoroutine(l->CAwait(r));
    // Steps until the server has seen the request, so that Abort hits a transfer under way and not
    // one still queued.
    for (int i = 0; i < MAX_FRAMES && server.RequestCount() == 0; ++i) StepFrames(1);
    ASSERT_EQ(server.RequestCount(), 1u);
    r->Abort();
    StepFrames(1);
    // The routine wakes with the abort as its error, and the missing "callback" entry shows that
    // OnCompleted stays silent.
    EXPECT_EQ(l->heard, (std::vector<std::string>{"resumed:aborted"}));
    EXPECT_EQ(Net::InFlightCount(), 0);
}

TEST_F(WebRequestTest, DestroyingTheOwnerMidTransferCallsNothingBack) {
    Net::SetReplyWait(0.05);  // the reply comes frames after the request, while the owner is gone
    server.SetReply("/slow", TestReply::Json("late").Delayed(0.2));
    Listener* l = GameObject::Create("listener")->AddComponent<Listener>();
    std::weak_ptr<WebRequest> watch;
    {
        auto r = WebRequest::Post(server.Url("/slow"), TwoFields());
        r->OnCompleted(l->Hear("callback"));
        l->StartCoroutine(l->CAwait(r));
        // A weak reference watches the request without extending its life. Once the block ends,
        // only the pending callback and the suspended routine can still hold it.
        watch = r;
    }
    for (int i = 0; i < MAX_FRAMES && server.RequestCount() == 0; ++i) StepFrames(1);
    ASSERT_EQ(server.RequestCount(), 1u);
    Destroy(l->gameObject());
    // Well past the answer: a callback into the freed listener would show under the sanitizers.
    StepSeconds(0.5);
    // Expired means that destroying the listener gave up both remaining holds, the one for the
    // callback and the one in the coroutine.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(Net::InFlightCount(), 0);
}

struct PictureCase {
    const char* name;
    TestReply reply;
    EWebResult result;
    // Tells a decoder that ran and refused the bytes apart from one that was never asked.
    int decodeCalls;
    const char* error;
    friend void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }
};

// In the first row the transfer succeeds and the decoder's own message becomes the request's
// error. In the second the status already decides the result, so the status line stays as the
// error and the body is not decoded.
const PictureCase PICTURE_CASES[] = {
    {"bytes that are no picture", TestReply::Html(), EWebResult::DataProcessingError, 1, "not a picture"},
    {"no decoding behind a 404", TestReply::Status(404, "missing"), EWebResult::HttpError, 0, "HTTP/1.1 404 Not Found"},
};

class WebRequestPictureTest : public WebRequestTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(WebRequestPictureTest, AFailedPictureHasNoTexture) {
    const PictureCase& c = GetParam();
    server.SetReply("/pic.png", c.reply);
    auto r = WebRequest::GetTexture(server.Url("/pic.png"));
    ASSERT_TRUE(StepUntilDone(r));
    EXPECT_EQ(r->result(), c.result);
    EXPECT_EQ(r->texture(), nullptr);
    EXPECT_EQ(r->error(), c.error);
    EXPECT_EQ(g_decodeCalls, c.decodeCalls);
}

INSTANTIATE_TEST_SUITE_P(Pictures, WebRequestPictureTest, ::testing::ValuesIn(PICTURE_CASES));

}  // namespace
}  // namespace Engine
