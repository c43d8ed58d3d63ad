/*
 * Scripts replies into a fake transport, steps the engine by hand and checks what a request
 * reports and in which frame. The evidence is mostly a Caller's notes: callbacks and routines
 * write lines that end in the frame number, so one comparison covers content, order and timing.
 * Requests go out in the next frame's poll unless sent by hand, and replies are scripted before
 * the requests they answer. The suites for time limits and status codes run the same fixture over
 * tables of cases.
 */
#include "engine/net/Net.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/net/FakeWebTransport.h"
#include "engine/net/WebRequest.h"
#include "engine/testing/EngineTest.h"

// The engine side of requests on a fake transport: frames, time-outs, owners and releases are
// exact here because no socket is involved.
namespace Engine {
namespace {

const std::string URL_A = "http://service.test/a";
const std::string URL_B = "http://service.test/b";

// Owns the callbacks and routines of a test, so destroying its game object puts an end to both.
class Caller : public Behaviour {
public:
    std::vector<std::string> notes;

    void Note(const std::string& what) { notes.push_back(what + "@" + std::to_string(Time::frameCount())); }

    // The request is taken by value, so the suspended routine holds a reference of its own until
    // it ends. The note closes with the error text: success reads "b:@2", an abort "a:aborted@3".
    Routine CAwait(std::shared_ptr<WebRequest> request, std::string tag) {
        co_await request;
        Note(tag + ":" + request->error());
    }

    // The tag is captured by copy because the callback runs after this call has returned. Passing
    // this as the owner ties the callback to the component's life.
    Action<const WebRequest&> Heard(std::string tag) {
        return Action<const WebRequest&>(this,
                                         [this, tag](const WebRequest& r) { Note("cb " + tag + ":" + r.text()); });
    }
};

class NetTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallNet();
        // Ownership goes to Net; the raw pointer is for scripting and counting, and is good only
        // while this fake stays installed.
        fake = Net::UseTransport(std::make_unique<FakeWebTransport>());
    }

    Caller* MakeCaller() { return GameObject::Create("caller")->AddComponent<Caller>(); }

    // The poll that sends the request counts too: sent in frame 1 with afterPolls 4, it is
    // answered in frame 4.
    static FakeWebTransport::Reply Answer(std::string body, int afterPolls = 1, long status = 200) {
        FakeWebTransport::Reply r;
        r.body = std::move(body);
        r.afterPolls = afterPolls;
        r.status = status;
        return r;
    }
    // Never answers, so a test has to end the request itself or let it time out.
    static FakeWebTransport::Reply Hang() {
        FakeWebTransport::Reply r;
        r.hang = true;
        return r;
    }

    FakeWebTransport* fake = nullptr;
};

TEST_F(NetTest, ALaterRequestThatAnswersFirstCompletesFirst) {
    fake->Answer(EWebMethod::Post, URL_A, Answer("slow", 4));
    // The second request needs 2 polls against 4 for the first, so completion cannot follow
    // creation order.
    fake->Answer(EWebMethod::Post, URL_B, Answer("fast", 2));
    Caller* c = MakeCaller();
    auto a = WebRequest::Post(URL_A, WebForm());
    auto b = WebRequest::Post(URL_B, WebForm());
    a->OnCompleted(c->Heard("a"));
    b->OnCompleted(c->Heard("b"));
    c->StartCoroutine(c->CAwait(a, "a"));
    c->StartCoroutine(c->CAwait(b, "b"));
    StepFrames(5);
    // Each completes, and its routine resumes, in the frame the answer came.
    EXPECT_EQ(c->notes, (std::vector<std::string>{"cb b:fast@2", "b:@2", "cb a:slow@4", "a:@4"}));
    EXPECT_EQ(Net::InFlightCount(), 0);
}

TEST_F(NetTest, ACallbackThatThrowsIsLoggedAndTheOthersOfTheFrameStillRun) {
    fake->Answer(EWebMethod::Get, URL_A, Answer("a", 1));
    fake->Answer(EWebMethod::Get, URL_B, Answer("b", 1));
    Caller* c = MakeCaller();
    auto a = WebRequest::Get(URL_A);
    // The owner passed here supplies the component and object names in the expected log line. The
    // throw must cost neither the other request its callback nor the routine awaiting this one its
    // wake-up.
    a->OnCompleted(Action<const WebRequest&>(c, [](const WebRequest&) { throw std::runtime_error("lost the reply"); }));
    c->StartCoroutine(c->CAwait(a, "a"));
    // No handle is kept: the registered callback is enough to have the request sent and answered.
    WebRequest::Get(URL_B)->OnCompleted(c->Heard("b"));
    StepFrames(1);
    EXPECT_EQ(c->notes, (std::vector<std::string>{"cb b:b@1", "a:@1"}));
    ASSERT_EQ(CountLogged(ELogType::Error), 1);
    EXPECT_EQ(logs().back().text, "Caller.web request callback on 'caller' threw: lost the reply");
    EXPECT_EQ(Net::InFlightCount(), 0);
}

TEST_F(NetTest, AnswersOfOneFrameCompleteInTheOrderTheyEnded) {
    fake->Answer(EWebMethod::Get, URL_A, Answer("a", 1));
    fake->Answer(EWebMethod::Get, URL_B, Answer("b", 1));
    Caller* c = MakeCaller();
    // Made in the reverse of the scripted order, so the notes show that the requests' order
    // decides and not the script's.
    WebRequest::Get(URL_B)->OnCompleted(c->Heard("b"));
    WebRequest::Get(URL_A)->OnCompleted(c->Heard("a"));
    StepFrames(1);
    EXPECT_EQ(c->notes, (std::vector<std::string>{"cb b:b@1", "cb a:a@1"}));
}

struct TimeoutCase {
    const char* name;
    // In seconds; 0 selects the default of 30 s, which expires in frame 1 + 30 * 60 = 1801.
    double timeout;
    int expiryFrame;  // sent in frame 1's poll, so expiry is 1 + timeout * 60
    FakeWebTransport::Reply reply;
    EWebResult result;
    const char* error;
    // GoogleTest finds this through argument-dependent lookup and shows the case's name instead of
    // its raw bytes.
    friend void PrintTo(const TimeoutCase& c, std::ostream* os) { *os << c.name; }
};

// The case table sits at namespace scope, where the fixture's protected helpers are out of reach,
// so it needs free functions.
FakeWebTransport::Reply HangReply() {
    FakeWebTransport::Reply r;
    r.hang = true;
    return r;
}
FakeWebTransport::Reply LateReply(int polls) {
    FakeWebTransport::Reply r;
    r.body = "late";
    r.afterPolls = polls;
    return r;
}

// For 0.25 s the limit is 15 frames after frame 1, which is frame 16. A reply after 16 polls lands
// in that same frame and wins the tie; one after 17 polls comes too late.
const TimeoutCase TIMEOUT_CASES[] = {
    {"0.2 s", 0.2, 13, HangReply(), EWebResult::ConnectionError, "timeout"},
    {"0.25 s", 0.25, 16, HangReply(), EWebResult::ConnectionError, "timeout"},
    {"0.5 s", 0.5, 31, HangReply(), EWebResult::ConnectionError, "timeout"},
    {"the default of 30 s", 0, 1801, HangReply(), EWebResult::ConnectionError, "timeout"},
    {"an answer in the expiry frame wins", 0.25, 16, LateReply(16), EWebResult::Success, ""},
    {"an answer one frame late loses", 0.25, 16, LateReply(17), EWebResult::ConnectionError, "timeout"},
};

class NetTimeoutTest : public NetTest, public ::testing::WithParamInterface<TimeoutCase> {};

TEST_P(NetTimeoutTest, ExpiresOnTheRealFrameClock) {
    const TimeoutCase& c = GetParam();
    fake->Answer(EWebMethod::Head, URL_A, c.reply);
    auto r = WebRequest::Head(URL_A);
    r->SetTimeout(c.timeout);
    // Game time scaled to zero must not stop a real-time limit.
    Time::SetTimeScale(0);
    // Stopping one frame short catches a limit that fires early, and the single step after it
    // catches one that fires late.
    StepFrames(c.expiryFrame - 1);
    EXPECT_FALSE(r->IsDone());
    StepFrames(1);
    ASSERT_TRUE(r->IsDone());
    EXPECT_EQ(r->result(), c.result);
    EXPECT_EQ(r->error(), c.error);
    // Holds for both outcomes: a timed-out transfer must not stay active in the transport.
    EXPECT_EQ(fake->ActiveCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, NetTimeoutTest, ::testing::ValuesIn(TIMEOUT_CASES));

TEST_F(NetTest, ARequestGoesOutAtTheNextPollOrAtOnceWhenSent) {
    fake->SetDefault(Answer("{}"));
    auto later = WebRequest::Get(URL_A);
    auto now = WebRequest::Get(URL_B);
    now->Send();
    // No frame has run yet, so only the request sent by hand has reached the transport. That is
    // why the list ends up as B, then A, although A was made first.
    ASSERT_EQ(fake->sent().size(), 1u);
    EXPECT_EQ(fake->sent()[0].url, URL_B);
    StepFrames(1);
    ASSERT_EQ(fake->sent().size(), 2u);
    EXPECT_EQ(fake->sent()[1].url, URL_A);
    // Both finish in frame 1, since a reply after one poll can arrive in the very poll that sends
    // its request.
    EXPECT_TRUE(later->IsDone() && now->IsDone());
}

TEST_F(NetTest, ARequestDroppedBeforeItWentOutIsNeverSent) {
    // The returned handle dies at the end of this statement, and there is no callback, routine or
    // Send to keep the request going.
    WebRequest::Get(URL_A);
    StepFrames(2);
    EXPECT_TRUE(fake->sent().empty());
}

TEST_F(NetTest, DestroyingTheOwnerReleasesTheRequestWithoutCallingBack) {
    fake->Answer(EWebMethod::Get, URL_A, Answer("late", 5));
    Caller* c = MakeCaller();
    // A weak pointer shows whether the request still exists without keeping it alive.
    std::weak_ptr<WebRequest> watch;
    {
        // The inner scope drops the test's own reference, leaving the routine and the callback as
        // the reasons for the request to live on.
        auto r = WebRequest::Get(URL_A);
        r->OnCompleted(c->Heard("a"));
        watch = r;
        c->StartCoroutine(c->CAwait(r, "a"));
    }
    StepFrames(2);
    // The reply is due at poll 5, so after two frames the request is still under way when its
    // owner is destroyed.
    ASSERT_EQ(Net::InFlightCount(), 1);
    EXPECT_TRUE(c->notes.empty());
    Destroy(c->gameObject());
    // Six more frames run past frame 5, when the reply would have come.
    StepFrames(6);
    // The routine's end dropped its reference, the callback's owner is gone: nothing holds it.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(Net::InFlightCount(), 0);
    // The transfer was cancelled in the transport, once, and not left to run out.
    EXPECT_EQ(fake->cancelledCount(), 1);
}

TEST_F(NetTest, ASentAndForgottenRequestStillCallsBackAndIsThenReleased) {
    fake->Answer(EWebMethod::Post, URL_A, Answer("ok", 3));
    Caller* c = MakeCaller();
    std::weak_ptr<WebRequest> watch;
    {
        WebForm form;
        form.AddField("k", "v");
        auto r = WebRequest::Post(URL_A, form);
        r->Send();
        r->OnCompleted(c->Heard("a"));
        watch = r;
    }
    // The test holds no handle any more, so something on the engine side must be keeping the sent
    // request until its callback has run.
    EXPECT_FALSE(watch.expired());
    StepFrames(3);
    EXPECT_EQ(c->notes, (std::vector<std::string>{"cb a:ok@3"}));
    EXPECT_TRUE(watch.expired());
}

TEST_F(NetTest, AForgottenRequestWhoseListenerDiedIsDroppedAtTheNextPoll) {
    fake->Answer(EWebMethod::Get, URL_A, Answer("ok", 10));
    Caller* c = MakeCaller();
    std::weak_ptr<WebRequest> watch;
    {
        auto r = WebRequest::Get(URL_A);
        r->OnCompleted(c->Heard("a"));
        r->Send();
        watch = r;
    }
    StepFrames(1);
    // Although it was sent explicitly, the request loses its reason to live with its only
    // listener. One more frame must be enough to cancel it, long before the reply due at poll 10.
    Destroy(c->gameObject());
    StepFrames(1);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(fake->cancelledCount(), 1);
    EXPECT_EQ(Net::InFlightCount(), 0);
}

TEST_F(NetTest, AbortEndsTheRequestAtOnceAndWakesItsRoutineButNotItsCallback) {
    fake->Answer(EWebMethod::Get, URL_A, Hang());
    Caller* c = MakeCaller();
    auto r = WebRequest::Get(URL_A);
    r->OnCompleted(c->Heard("a"));
    c->StartCoroutine(c->CAwait(r, "a"));
    StepFrames(2);
    r->Abort();
    // Checked before another frame is stepped: the result, the error and the cancelled transfer
    // are in place when Abort returns.
    EXPECT_TRUE(r->IsDone());
    EXPECT_EQ(r->result(), EWebResult::ConnectionError);
    EXPECT_EQ(r->error(), "aborted");
    EXPECT_EQ(r->responseCode(), 0);
    EXPECT_EQ(fake->cancelledCount(), 1);
    StepFrames(1);
    // The routine wakes in the next frame, 3, and there is no "cb a" entry because the callback is
    // dropped.
    EXPECT_EQ(c->notes, (std::vector<std::string>{"a:aborted@3"}));
    r->Abort();  // twice is harmless
    EXPECT_EQ(r->error(), "aborted");
}

TEST_F(NetTest, AnEngineResetAbortsEverythingWithoutCallingBack) {
    fake->Answer(EWebMethod::Get, URL_A, Hang());
    Caller* c = MakeCaller();
    auto inFlight = WebRequest::Get(URL_A);
    inFlight->OnCompleted(c->Heard("a"));
    StepFrames(1);
    // Made after the last frame step, so it has not gone out; the reset must end waiting requests
    // as well as running ones.
    auto unsent = WebRequest::Get(URL_B);
    ResetEngine();
    // The local handles outlive the reset, which is what lets the outcome be read here.
    EXPECT_EQ(inFlight->error(), "aborted");
    EXPECT_EQ(unsent->error(), "aborted");
    EXPECT_EQ(Net::InFlightCount(), 0);
    // The fake went with the reset; the next request would use libcurl, so stop here.
}

TEST_F(NetTest, ReplacingTheTransportAbortsWhatTheOldOneCarriedWithoutCallingBack) {
    fake->Answer(EWebMethod::Get, URL_A, Hang());
    Caller* c = MakeCaller();
    auto inFlight = WebRequest::Get(URL_A);
    inFlight->OnCompleted(c->Heard("a"));
    c->StartCoroutine(c->CAwait(inFlight, "a"));
    StepFrames(1);
    ASSERT_EQ(Net::InFlightCount(), 1);

    FakeWebTransport* next = Net::UseTransport(std::make_unique<FakeWebTransport>());
    // The fixture's pointer has to follow, as it would otherwise still name the replaced fake.
    fake = next;
    // The abort happens inside UseTransport, with no frame needed in between.
    EXPECT_EQ(inFlight->error(), "aborted");
    EXPECT_EQ(Net::InFlightCount(), 0);
    next->Answer(EWebMethod::Get, URL_B, Answer("fresh"));
    auto after = WebRequest::Get(URL_B);
    after->OnCompleted(c->Heard("b"));
    StepFrames(2);
    // Only the new transport's answer is called back (the poll runs before routines resume);
    // the aborted request's routine wakes in the same frame.
    EXPECT_EQ(c->notes, (std::vector<std::string>{"cb b:fresh@2", "a:aborted@2"}));
    // The new transport saw nothing but the new request: the aborted one is not sent again.
    ASSERT_EQ(next->sent().size(), 1u);
    EXPECT_EQ(next->sent()[0].url, URL_B);
}

struct StatusCase {
    const char* name;
    long status;
    EWebResult result;
    const char* error;
    friend void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }
};

// The first two rows sit on either side of the limit, 399 and 400.
const StatusCase STATUS_CASES[] = {
    {"399 is still a success", 399, EWebResult::Success, ""},
    {"400", 400, EWebResult::HttpError, "HTTP error 400"},
    {"503", 503, EWebResult::HttpError, "HTTP error 503"},
};

class NetStatusTest : public NetTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(NetStatusTest, StatusAtOrAbove400IsAnHttpErrorThatKeepsTheBody) {
    const StatusCase& c = GetParam();
    // The body is the same in each case, so the text check proves that an error status does not
    // discard it.
    fake->Answer(EWebMethod::Get, URL_A, Answer("{\"success\":\"false\"}", 1, c.status));
    auto r = WebRequest::Get(URL_A);
    StepFrames(1);
    ASSERT_TRUE(r->IsDone());
    EXPECT_EQ(r->result(), c.result);
    EXPECT_EQ(r->responseCode(), c.status);
    EXPECT_EQ(r->text(), "{\"success\":\"false\"}");
    EXPECT_EQ(r->error(), c.error);
}

INSTANTIATE_TEST_SUITE_P(Statuses, NetStatusTest, ::testing::ValuesIn(STATUS_CASES));

TEST_F(NetTest, AnUnansweredAddressIsAConnectionErrorNamingIt) {
    // No reply is scripted for this address. The fake then fails the request instead of leaving it
    // waiting, so a mistyped address in a test shows up at once.
    auto r = WebRequest::Get(URL_A);
    StepFrames(1);
    EXPECT_EQ(r->result(), EWebResult::ConnectionError);
    EXPECT_EQ(r->error(), "no fake reply for GET " + URL_A);
}

TEST_F(NetTest, HeadersThatCouldBreakTheRequestAreRefused) {
    auto r = WebRequest::PostRaw(URL_A, "{}", "application/json");
    // Written out as it is, the line break would end this header and start a second one, "X-Evil:
    // 1".
    r->SetRequestHeader("X-Token", "secret\r\nX-Evil: 1");
    // A colon ends a header's name, so this would be read as a header "Bad" with the value "Name:
    // v".
    r->SetRequestHeader("Bad:Name", "v");
    r->SetRequestHeader("X-Ok", "1");
    r->Send();
    ASSERT_EQ(fake->sent().size(), 1u);
    // The request still goes out, with just the accepted headers. Content-Type comes from the last
    // argument of PostRaw and stands first.
    EXPECT_EQ(fake->sent()[0].headers,
              (std::vector<std::pair<std::string, std::string>>{{"Content-Type", "application/json"}, {"X-Ok", "1"}}));
    EXPECT_TRUE(Logged("WebRequest: header 'X-Token' refused: it contains a line break or its name is not valid"));
    // The log line names the refused header but must not carry its value.
    EXPECT_FALSE(LoggedContaining("secret"));
}

}  // namespace
}  // namespace Engine
