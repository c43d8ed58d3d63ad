// The service client against the stand-in over real HTTP on loopback.

#include "shell/server/ServerManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/net/Json.h"
#include "engine/net/Net.h"
#include "engine/platform/device/Device.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "shell/server/ServiceTest.h"

namespace Tovix::Module::Server {
namespace {

using Engine::Action;
using Engine::Device;
using Engine::ESystemLanguage;
using Testing::Fields;
using Testing::Recorded;
using Testing::Standin;

// The body test compares this with the whole recorded header, so an added charset parameter would
// fail it.
constexpr const char* FORM_TYPE = "application/x-www-form-urlencoded";
// Tests look for this with rfind(ERROR_PREFIX, 0) == 0. A backward search starting at position 0
// can only match at the very start, so the check means "the line begins with it".
const std::string ERROR_PREFIX = "<color=red>Error :</color> ";

// What one callback heard.
template <class T>
struct Heard {
    // Counts null answers too. One call with an empty reply is a failed request, while zero calls
    // is a request that is still waiting.
    int calls = 0;
    std::optional<T> reply;
    // Stays at -1 until the first call. A later call would overwrite it, so timing tests also
    // check that calls is 1.
    double atRealTime = -1;

    // The action holds a raw pointer to this object, so a Heard must stay alive and in place until
    // its request has answered. The record is copied out, which lets a test read it after the
    // callback has returned.
    Action<const T*> Callback() {
        return Action<const T*>::Unowned([this](const T* r) {
            ++calls;
            if (r) reply = *r;
            atRealTime = Engine::Time::unscaledTimeAsDouble();
        });
    }
};

// Shared ground for the client tests. The usual order is Serve, then device or client settings,
// then a request with a Heard or a counter, then Await. The settings come before the request
// because its address and its body depend on them.
class ServerManagerTest : public Testing::ServiceTest {
protected:
    ServerManager& Server() { return *ServerManager::Instance(); }

    // Starts the stand-in and points the client at it.
    void Serve(Standin& standin, double timeout = 30) {
        // A failed assertion leaves this helper before any address is set. In GoogleTest it marks
        // the test as failed but returns only from the helper, not from the calling test.
        ASSERT_TRUE(standin.Started()) << standin.StartOutput();
        UseService(standin.Base(), timeout);
    }

    template <class T>
    void Await(const Heard<T>& heard) {
        // Waits for the call and not for a reply, because a failed request answers with null and
        // leaves reply empty.
        ASSERT_TRUE(StepUntil([&] { return heard.calls > 0; })) << "no answer";
    }
};

// --- what goes out ---------------------------------------------------------------------------

struct BodyCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    bool debugBuild;
    // Goes out in lower case and without separators: ChineseSimplified is sent as
    // chinesesimplified.
    ESystemLanguage language;
    // Sends one request; `answered` counts its callback.
    void (*send)(ServerManager& server, int& answered);
    const char* path;
    Fields fields;
    // The body exactly as it goes out.
    std::string encoded;
    // GoogleTest calls this to describe the parameter, and the name is easier to read than a dump
    // of the struct.
    friend void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }
};

// Makes a callback that ignores its record and counts null answers as well. It captures the
// counter by reference, so the counter must outlive the request. The table's lambdas capture
// nothing, as they have to become plain function pointers, and therefore take the counter as an
// argument.
template <class T>
Action<const T*> Count(int& answered) {
    return Action<const T*>::Unowned([&answered](const T*) { ++answered; });
}

// A debug build sends test.tovix.app as its package, while a release build sends the device
// identifier that the test sets. The start-up, apps list and review requests use package_name and
// language and add version and code; the three log requests use package and country and have
// neither. Escaping is by percent signs throughout: a space becomes %20, a literal plus becomes
// %2B, and 별 becomes its three UTF-8 bytes, %EB%B3%84.
const BodyCase BODY_CASES[] = {
    {"StartUpInADebugBuild",
     true,
     ESystemLanguage::English,
     [](ServerManager& s, int& n) { s.InitRequest(Count<InitResponse>(n)); },
     "/rpc/mobile/mirafu/main/init/v2/",
     {{"package_name", "test.tovix.app"},
      {"os", "android"},
      {"language", "english"},
      {"version", "1.0.3"},
      {"code", "13"}},
     "package_name=test.tovix.app&os=android&language=english&version=1.0.3&code=13"},
    {"StartUpInAReleaseBuildSendsThePackageSetting",
     false,
     ESystemLanguage::Korean,
     [](ServerManager& s, int& n) { s.InitRequest(Count<InitResponse>(n)); },
     "/rpc/mobile/mirafu/main/init/v2/",
     {{"package_name", "com.tovix.hospital.release"},
      {"os", "android"},
      {"language", "korean"},
      {"version", "1.0.3"},
      {"code", "13"}},
     "package_name=com.tovix.hospital.release&os=android&language=korean&version=1.0.3&code=13"},
    {"FirstPageOfTheAppsListAsksForKeyZero",
     true,
     ESystemLanguage::English,
     [](ServerManager& s, int& n) { s.MoreAppRequest(10, Count<MoreAppResponse>(n)); },
     "/rpc/mobile/mirafu/main/more_app/v2/",
     {{"package_name", "test.tovix.app"},
      {"os", "android"},
      {"language", "english"},
      {"version", "1.0.3"},
      {"code", "13"},
      {"count", "10"},
      {"last_key", "0"}},
     "package_name=test.tovix.app&os=android&language=english&version=1.0.3&code=13&count=10&last_key=0"},
    {"NextPageOfTheAppsListSendsTheCursor",
     true,
     ESystemLanguage::Japanese,
     [](ServerManager& s, int& n) { s.MoreAppRequest(2, "app-2", Count<MoreAppResponse>(n)); },
     "/rpc/mobile/mirafu/main/more_app/v2/",
     {{"package_name", "test.tovix.app"},
      {"os", "android"},
      {"language", "japanese"},
      {"version", "1.0.3"},
      {"code", "13"},
      {"count", "2"},
      {"last_key", "app-2"}},
     "package_name=test.tovix.app&os=android&language=japanese&version=1.0.3&code=13&count=2&last_key=app-2"},
    {"ReviewTextIsPercentEncoded",
     true,
     ESystemLanguage::English,
     [](ServerManager& s, int& n) { s.ReviewRequest(4, "Fun & easy = 100%! 별+", Count<ReviewResponse>(n)); },
     "/rpc/mobile/mirafu/main/review",
     {{"package_name", "test.tovix.app"},
      {"os", "android"},
      {"language", "english"},
      {"version", "1.0.3"},
      {"code", "13"},
      {"rate_count", "4"},
      {"text", "Fun & easy = 100%! 별+"}},
     "package_name=test.tovix.app&os=android&language=english&version=1.0.3&code=13&rate_count=4"
     "&text=Fun%20%26%20easy%20%3D%20100%25%21%20%EB%B3%84%2B"},
    {"HomeShownLogSendsTheLanguageAsCountry",
     true,
     ESystemLanguage::ChineseSimplified,
     [](ServerManager& s, int& n) { s.LogShowRequest(1, 0, 0, 0, "", Count<LogResponse>(n)); },
     "/rpc/mobile/advertise/show",
     {{"package", "test.tovix.app"},
      {"os", "android"},
      {"country", "chinesesimplified"},
      {"home", "1"},
      {"list", "0"},
      {"banner", "0"},
      {"popup", "0"},
      {"popup_package", ""}},
     "package=test.tovix.app&os=android&country=chinesesimplified&home=1&list=0&banner=0&popup=0&popup_package="},
    {"PromotionShownLogInARelease",
     false,
     ESystemLanguage::Spanish,
     [](ServerManager& s, int& n) { s.LogShowRequest(0, 0, 0, 1, "com.tovix.dentist", Count<LogResponse>(n)); },
     "/rpc/mobile/advertise/show",
     {{"package", "com.tovix.hospital.release"},
      {"os", "android"},
      {"country", "spanish"},
      {"home", "0"},
      {"list", "0"},
      {"banner", "0"},
      {"popup", "1"},
      {"popup_package", "com.tovix.dentist"}},
     "package=com.tovix.hospital.release&os=android&country=spanish&home=0&list=0&banner=0&popup=1"
     "&popup_package=com.tovix.dentist"},
    {"ListTapLogSendsTheClickedPackage",
     true,
     ESystemLanguage::English,
     [](ServerManager& s, int& n) { s.LogClickRequest(0, 1, 0, 0, "com.tovix.zoo", Count<LogResponse>(n)); },
     "/rpc/mobile/advertise/click",
     {{"package", "test.tovix.app"},
      {"os", "android"},
      {"country", "english"},
      {"home", "0"},
      {"list", "1"},
      {"banner", "0"},
      {"popup", "0"},
      {"click_package", "com.tovix.zoo"}},
     "package=test.tovix.app&os=android&country=english&home=0&list=1&banner=0&popup=0"
     "&click_package=com.tovix.zoo"},
    {"EventLogEncodesItsName",
     true,
     ESystemLanguage::Indonesian,
     [](ServerManager& s, int& n) { s.LogEventRequest("spring checkup+1/2", "click", Count<LogResponse>(n)); },
     "/rpc/mobile/advertise/event",
     {{"package", "test.tovix.app"},
      {"os", "android"},
      {"country", "indonesian"},
      {"event_name", "spring checkup+1/2"},
      {"type", "click"}},
     "package=test.tovix.app&os=android&country=indonesian&event_name=spring%20checkup%2B1%2F2&type=click"},
};

class RequestBodyTest : public ServerManagerTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(RequestBodyTest, GoesOutAsAnOrderedEncodedForm) {
    const BodyCase& c = GetParam();
    // Build kind, language and identifier all end up in the body, so they are set before the
    // request is sent.
    Device::SetDebugBuild(c.debugBuild);
    Device::SetSystemLanguage(c.language);
    Device::SetIdentifier("com.tovix.hospital.release");
    Standin standin;
    Serve(standin);
    // Supplies the value expected as code=13 in the start-up, apps list and review bodies.
    Server().VersionCode = 13;
    // Needed for the last check. The recorded request holds decoded fields, so the raw encoded
    // body can only be compared through the request log line.
    Server().ShowLog = true;

    int answered = 0;
    c.send(Server(), answered);
    ASSERT_TRUE(StepUntil([&] { return answered > 0; }));
    EXPECT_EQ(answered, 1);

    std::vector<Recorded> seen = standin.Requests();
    // Stops the test here unless exactly one request came, because the lines below index the first
    // element.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, c.path);
    EXPECT_EQ(seen[0].contentType, FORM_TYPE);
    EXPECT_EQ(seen[0].fields, c.fields);
    // The path brings its own leading slash, so base and path are joined with nothing between
    // them. The body follows after one line break.
    EXPECT_TRUE(Logged("<color=blue>Request :</color> url:" + standin.Base() + c.path + "\n" + c.encoded));
}

INSTANTIATE_TEST_SUITE_P(Operations, RequestBodyTest, ::testing::ValuesIn(BODY_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// One build kind and the server it must reach.
struct EndpointCase {
    const char* name;
    bool debugBuild;
    bool reachesDevelopment;
    friend void PrintTo(const EndpointCase& c, std::ostream* os) { *os << c.name; }
};

class EndpointTest : public ServerManagerTest, public ::testing::WithParamInterface<EndpointCase> {};

TEST_P(EndpointTest, EachBuildTalksToItsOwnEndpoint) {
    const EndpointCase& c = GetParam();
    Device::SetDebugBuild(c.debugBuild);
    Standin development;
    Standin production;
    ASSERT_TRUE(development.Started() && production.Started());
    // A trailing slash in the setting must not double the path's own.
    ServerManager::Configure({development.Base() + "/", production.Base(), 30});

    Heard<InitResponse> heard;
    Server().InitRequest(heard.Callback());
    Await(heard);
    ASSERT_TRUE(heard.reply);
    // One server must have seen exactly one request and the other none, which also rules out a
    // client that asks both.
    EXPECT_EQ(development.Requests().size(), c.reachesDevelopment ? 1u : 0u);
    EXPECT_EQ(production.Requests().size(), c.reachesDevelopment ? 0u : 1u);
    Standin& used = c.reachesDevelopment ? development : production;
    ASSERT_EQ(used.Requests().size(), 1u);
    // Checks the slash handling as well. Plain joining of a base ending in a slash with a path
    // starting with one would send "//rpc/..." and fail this comparison.
    EXPECT_EQ(used.Requests()[0].path, ServerManager::INIT_PATH);
}

const EndpointCase ENDPOINT_CASES[] = {
    {"DebugBuildUsesTheDevelopmentEndpoint", true, true},
    {"ReleaseBuildUsesTheProductionEndpoint", false, false},
};
INSTANTIATE_TEST_SUITE_P(Builds, EndpointTest, ::testing::ValuesIn(ENDPOINT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerManagerTest, WithoutAProductionAddressAReleaseRequestFailsAndSaysSo) {
    // The arguments are the development address, the production address and the time-out in
    // seconds. With both addresses empty there is no server to ask, whichever build is running.
    ServerManager::Configure({"", "", 30});
    Heard<InitResponse> heard;
    Server().InitRequest(heard.Callback());
    // Even a request that has nowhere to go must answer its caller, here with null, so that nobody
    // waits for ever.
    Await(heard);
    EXPECT_FALSE(heard.reply);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].rfind(ERROR_PREFIX, 0), 0u) << Errors()[0];
}

// --- faults ------------------------------------------------------------------------------------

struct FaultCase {
    const char* name;
    // Empty with `refused`: nothing listens at the address.
    std::vector<std::string> switches;
    bool refused;
    // In seconds, handed to the client as its own limit. Only the silent server case is meant to
    // reach it.
    double timeout;
    // A record reaches the caller (and is stored).
    bool answered;
    // What the error log line holds after its prefix; none: nothing is logged as an error.
    const char* errorHas;
    // Bounds of the real time from asking to the answer.
    double minSeconds, maxSeconds;
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

// Cases with a status code or a time-out also pin a word of the message. The silent server must be
// given up no earlier than its 0.3 s limit and at most 0.05 s after it. A reply with success
// "false" counts as a good answer: the request itself worked, so the record is passed on and no
// error is logged.
const FaultCase FAULT_CASES[] = {
    {"RefusedConnection", {}, true, 30, false, "", 0, 5},
    {"ConnectionClosedWithoutAReply", {"--close-connections"}, false, 30, false, "", 0, 5},
    {"ClientErrorStatus", {"--status", "404"}, false, 30, false, "404", 0, 5},
    {"ServerErrorStatus", {"--status", "503"}, false, 30, false, "503", 0, 5},
    {"SilentServerTimesOut", {"--hang"}, false, 0.3, false, "timeout", 0.3, 0.35},
    {"BodyThatIsNotJson", {"--not-json"}, false, 30, false, "", 0, 5},
    {"SuccessFalseIsPassedOn", {"--success-false"}, false, 30, true, nullptr, 0, 5},
};

class FaultTest : public ServerManagerTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultTest, StartUpRequestReportsWhatHappened) {
    const FaultCase& c = GetParam();
    // Optional because the refused case must not start a server. It is declared out here so that a
    // started one lives until the end of the test and not just to the end of the branch.
    std::optional<Standin> standin;
    if (!c.refused) {
        standin.emplace(c.switches);
        Serve(*standin, c.timeout);
    } else {
        // Asks for a loopback port that nobody listens on, so that connecting fails at once and
        // does not wait for the limit.
        UseService("http://127.0.0.1:" + std::to_string(Testing::UnusedLoopbackPort()), c.timeout);
    }

    Heard<InitResponse> heard;
    // Read before the request goes out and from the same clock as Heard uses, so the difference
    // covers the whole wait.
    const double asked = Engine::Time::unscaledTimeAsDouble();
    Server().InitRequest(heard.Callback());
    Await(heard);
    // Await stops at the first answer. The extra frames give a wrong second call time to show up
    // before the count is checked.
    StepFrames(5);
    EXPECT_EQ(heard.calls, 1);
    const double took = heard.atRealTime - asked;
    EXPECT_GE(took, c.minSeconds);
    EXPECT_LE(took, c.maxSeconds);

    EXPECT_EQ(static_cast<bool>(heard.reply), c.answered);
    // What the client keeps must agree with what the caller was told: both have a record or
    // neither has.
    EXPECT_EQ(static_cast<bool>(Server().initResponse()), c.answered);
    if (c.answered) {
        // success is text in the record, so it is compared with the word "false" and not tested as
        // a flag.
        EXPECT_EQ(heard.reply->success, "false");
        EXPECT_EQ(Server().initResponse()->success, "false");
        // The rest of the record still came.
        ASSERT_TRUE(heard.reply->data);
        EXPECT_EQ(heard.reply->data->apps.size(), 2u);
    }
    if (!c.errorHas) {
        EXPECT_TRUE(Errors().empty());
        return;
    }
    ASSERT_EQ(Errors().size(), 1u);
    const std::string line = Errors()[0];
    EXPECT_EQ(line.rfind(ERROR_PREFIX, 0), 0u) << line;
    // The prefix alone is not enough, since a line without a reason would tell the reader of the
    // log nothing.
    EXPECT_GT(line.size(), ERROR_PREFIX.size()) << "the error text is missing";
    EXPECT_NE(line.find(c.errorHas), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest, ::testing::ValuesIn(FAULT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Guards the limit from both sides, so a client that gives up early fails as surely as one that
// never gives up.
TEST_F(ServerManagerTest, SilentServerStillHoldsTheRequestJustBeforeItsTimeOut) {
    Standin standin({"--hang"});
    Serve(standin, 0.5);
    Heard<InitResponse> heard;
    Server().InitRequest(heard.Callback());
    // 0.45 s is still inside the 0.5 s limit. The 0.1 s stepped afterwards brings the total to
    // 0.55 s, which is past it.
    StepSeconds(0.45);
    EXPECT_EQ(heard.calls, 0);
    StepSeconds(0.1);
    EXPECT_EQ(heard.calls, 1);
    EXPECT_FALSE(heard.reply);
    EXPECT_TRUE(Logged(ERROR_PREFIX + "timeout"));
}

struct ClearCase {
    const char* name;
    // Sends the request and says whether it was answered.
    void (*send)(ServerManager& server, int& answered);
    // Looks at the reply the client keeps for the same operation that `send` starts, so the two
    // members of a case must be changed together.
    bool (*stored)(const ServerManager& server);
    friend void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }
};

const ClearCase CLEAR_CASES[] = {
    {"StartUpReply", [](ServerManager& s, int& n) { s.InitRequest(Count<InitResponse>(n)); },
     [](const ServerManager& s) { return s.initResponse().has_value(); }},
    {"AppsListPage", [](ServerManager& s, int& n) { s.MoreAppRequest(3, Count<MoreAppResponse>(n)); },
     [](const ServerManager& s) { return s.moreAppResponse().has_value(); }},
};

class ClearTest : public ServerManagerTest, public ::testing::WithParamInterface<ClearCase> {};

// The same client object serves both halves. Only its address changes, so what it kept from the
// first server is still there when the second request fails.
TEST_P(ClearTest, AFailedRequestForgetsAnEarlierGoodReply) {
    const ClearCase& c = GetParam();
    {
        Standin good;
        Serve(good);
        int answered = 0;
        c.send(Server(), answered);
        ASSERT_TRUE(StepUntil([&] { return answered > 0; }));
        // Without this the final check would also pass for a client that never keeps a reply at
        // all.
        ASSERT_TRUE(c.stored(Server()));
    }
    Standin failing({"--status", "500"});
    Serve(failing);
    int answered = 0;
    c.send(Server(), answered);
    ASSERT_TRUE(StepUntil([&] { return answered > 0; }));
    // A stale record would look like the result of the latest request, so failure has to empty the
    // slot and not just leave it alone.
    EXPECT_FALSE(c.stored(Server()));
}

INSTANTIATE_TEST_SUITE_P(Kept, ClearTest, ::testing::ValuesIn(CLEAR_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Review and log replies reach their callbacks only. The client keeps start-up and apps list
// replies, and those two slots must stay empty here.
TEST_F(ServerManagerTest, OtherRepliesAreNotKept) {
    Standin standin;
    Serve(standin);
    Heard<ReviewResponse> review;
    Heard<LogResponse> log;
    // Both requests are sent before either is awaited, so the two replies also have to find their
    // own callbacks.
    Server().ReviewRequest(5, "great", review.Callback());
    Server().LogEventRequest("spring_checkup", "show", log.Callback());
    Await(review);
    Await(log);
    ASSERT_TRUE(review.reply && log.reply);
    EXPECT_EQ(review.reply->data, "Thank you for your review.");
    EXPECT_EQ(log.reply->data, "logged");
    EXPECT_FALSE(Server().initResponse());
    EXPECT_FALSE(Server().moreAppResponse());
}

// --- the request log ---------------------------------------------------------------------------

TEST_F(ServerManagerTest, ShowLogWritesTheRequestAndTheReplyBody) {
    Standin standin({"--time", "1234"});
    Serve(standin);
    // Turns on one line for the request and one for the reply; errors are logged without it, as
    // the fault tests show.
    Server().ShowLog = true;
    Server().VersionCode = 13;
    Heard<LogResponse> heard;
    Server().LogClickRequest(1, 0, 0, 0, "youtube", heard.Callback());
    Await(heard);

    // Exactly two lines, and the checks below rely on their order: request first, reply second.
    ASSERT_EQ(logs().size(), 2u);
    // The test sets no build kind or identifier, so the package and country come from the
    // fixture's starting state. The package is not test.tovix.app, which means that state is a
    // release build.
    EXPECT_EQ(logs()[0].text, "<color=blue>Request :</color> url:" + standin.Base() +
                                  "/rpc/mobile/advertise/click\npackage=com.tovix.hospital&os=android&country=english"
                                  "&home=1&list=0&banner=0&popup=0&click_package=youtube");
    const std::string responsePrefix = "<color=green>Response :</color> ";
    ASSERT_EQ(logs()[1].text.rfind(responsePrefix, 0), 0u) << logs()[1].text;
    std::optional<LogResponse> logged = Engine::Json::Read<LogResponse>(logs()[1].text.substr(responsePrefix.size()));
    ASSERT_TRUE(logged);
    EXPECT_EQ(logged->success, "true");
    EXPECT_EQ(logged->data, "logged");
}

TEST_F(ServerManagerTest, WithoutShowLogAGoodRequestLogsNothing) {
    Standin standin;
    Serve(standin);
    Heard<InitResponse> heard;
    Server().InitRequest(heard.Callback());
    Await(heard);
    ASSERT_TRUE(heard.reply);
    // The message after << is evaluated only when the check fails, and then there is at least one
    // line, so indexing the first is valid.
    EXPECT_TRUE(logs().empty()) << logs()[0].text;
}

// --- the server clock --------------------------------------------------------------------------

TEST_F(ServerManagerTest, ServerClockRunsOnFromTheReplysTime) {
    Standin standin({"--time", "1000000"});
    Serve(standin);
    Heard<InitResponse> heard;
    Server().InitRequest(heard.Callback());
    Await(heard);
    // Exact equality works because nothing is stepped between the answer and this reading. Any
    // frame in between would move the clock on.
    EXPECT_EQ(Server().CurrentTimeMS(), 1000000);

    // 2.5 s add 2500 ms, so the clock should reach 1002500.
    StepSeconds(2.5);
    // Single-precision seconds may land a hair below 2.5 s before truncation.
    const int64_t now = Server().CurrentTimeMS();
    EXPECT_GE(now, 1002499);
    EXPECT_LE(now, 1002500);
}

TEST_F(ServerManagerTest, ServerClockHoldsSixtyFourBitTimes) {
    // Far beyond what 32 bits hold. It also catches a sum kept in single precision: near this
    // value neighbouring floats are 262144 ms apart, so one added second would be lost.
    Standin standin({"--time", "4102444800000"});
    Serve(standin);
    Heard<InitResponse> heard;
    Server().InitRequest(heard.Callback());
    Await(heard);
    StepSeconds(1);
    EXPECT_GE(Server().CurrentTimeMS(), 4102444800999);
    EXPECT_LE(Server().CurrentTimeMS(), 4102444801000);
}

TEST_F(ServerManagerTest, ANewStartUpReplyResetsTheServerClock) {
    {
        Standin first({"--time", "1000000"});
        Serve(first);
        Heard<InitResponse> heard;
        Server().InitRequest(heard.Callback());
        Await(heard);
    }
    // Moves the first clock on by 3 s. If the second reply replaced only the base time and kept
    // the old starting point, the result would be at least 9003000 and not 9000000.
    StepSeconds(3);
    Standin second({"--time", "9000000"});
    Serve(second);
    Heard<InitResponse> heard;
    Server().InitRequest(heard.Callback());
    Await(heard);
    EXPECT_EQ(Server().CurrentTimeMS(), 9000000);
}

// --- requests in flight ------------------------------------------------------------------------

TEST_F(ServerManagerTest, EveryRequestInFlightIsAnsweredOnce) {
    // Holds the replies back so that the seven requests overlap.
    Standin standin({"--delay-ms", "50"});
    Serve(standin);
    Heard<InitResponse> init;
    Heard<MoreAppResponse> firstPage, nextPage;
    Heard<ReviewResponse> review;
    Heard<LogResponse> show, click, event;
    Server().InitRequest(init.Callback());
    Server().MoreAppRequest(2, firstPage.Callback());
    Server().MoreAppRequest(2, "app-2", nextPage.Callback());
    Server().ReviewRequest(3, "ok", review.Callback());
    Server().LogShowRequest(0, 1, 1, 0, "", show.Callback());
    Server().LogClickRequest(0, 0, 1, 0, "com.tovix.zoo", click.Callback());
    Server().LogEventRequest("spring_checkup", "show", event.Callback());
    // Waits for all seven together, since the replies may come in any order.
    ASSERT_TRUE(StepUntil([&] {
        return init.calls && firstPage.calls && nextPage.calls && review.calls && show.calls && click.calls &&
               event.calls;
    }));
    // Leaves time for a doubled callback to appear before the counts are compared with 1.
    StepFrames(5);
    for (int calls : {init.calls, firstPage.calls, nextPage.calls, review.calls, show.calls, click.calls, event.calls})
        EXPECT_EQ(calls, 1);
    ASSERT_TRUE(firstPage.reply && nextPage.reply && firstPage.reply->data && nextPage.reply->data);
    // The first page of two ends at app-2, which is the cursor the second request sent, and the
    // second page starts at app-3. Since both requests have the same reply type, this also shows
    // that their answers were not swapped.
    EXPECT_EQ(firstPage.reply->data->last_key, "app-2");
    EXPECT_EQ(nextPage.reply->data->apps.at(0).tbl_key, "app-3");
    // One request on the wire for each call: none merged, none repeated.
    EXPECT_EQ(standin.Requests().size(), 7u);
}

// An empty behaviour whose only use is to own a callback.
class Asker : public Engine::Behaviour {};

TEST_F(ServerManagerTest, ACallerThatIsGoneIsNotCalledButTheReplyIsKept) {
    Standin standin;
    Serve(standin);
    Engine::GameObject* go = Engine::GameObject::Create("Asker");
    Asker* asker = go->AddComponent<Asker>();
    int calls = 0;
    // Bound to the asker, unlike the Unowned callbacks elsewhere, so the action can tell that its
    // owner has gone.
    Server().InitRequest(Action<const InitResponse*>(asker, [&calls](const InitResponse*) { ++calls; }));
    // Destroyed before any frame is stepped after the request, so the owner is gone by the time
    // the reply is handled.
    Engine::Destroy(go);
    // The callback is expected to stay silent, so the kept reply is the sign that the answer has
    // arrived.
    ASSERT_TRUE(StepUntil([&] { return Server().initResponse().has_value(); }));
    StepFrames(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(ServerManagerTest, TheClientIsOnePersistentObjectAndItsRequestsOutliveTheScene) {
    // Two empty scenes are enough, as only the switch between them matters.
    Engine::SceneManager::RegisterScene("Splash", [] {});
    Engine::SceneManager::RegisterScene("Home", [] {});
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Splash"));
    Standin standin({"--delay-ms", "100"});
    Serve(standin);
    Engine::Net::SetReplyWait(0.02);  // a slow network: the reply comes after the switch
    ServerManager* server = ServerManager::Instance();
    EXPECT_EQ(ServerManager::Instance(), server);
    EXPECT_EQ(server->gameObject()->name(), "ServerManager");

    Heard<InitResponse> heard;
    server->InitRequest(heard.Callback());
    // Asked for while the request is still open. A client living in the Splash scene would be lost
    // with it and Await would fail.
    Engine::SceneManager::LoadScene("Home");
    Await(heard);
    EXPECT_TRUE(heard.reply);
    EXPECT_EQ(ServerManager::Instance(), server);
    // Belonging to the persistent scene is what carries the client, and with it the open request,
    // through the switch.
    EXPECT_EQ(server->gameObject()->scene(), Engine::SceneManager::GetPersistentScene());
}

// --- pictures ----------------------------------------------------------------------------------

TEST_F(ServerManagerTest, EmptyPictureAddressAnswersNothingAtOnceWithoutARequest) {
    // The server is running and configured, so a request sent by mistake would be recorded and not
    // merely fail.
    Standin standin;
    Serve(standin);
    int textures = 0, sprites = 0;
    // Null adds 1 and a picture adds 100, so a total of 1 means one call with nothing. The sprite
    // callback counts the same way.
    Server().DownloadTexture("", Action<std::shared_ptr<Engine::Texture2D>>::Unowned(
                                     [&](std::shared_ptr<Engine::Texture2D> t) { textures += t ? 100 : 1; }));
    Server().DownloadSprite("", Action<std::shared_ptr<Engine::Sprite>>::Unowned(
                                    [&](std::shared_ptr<Engine::Sprite> s) { sprites += s ? 100 : 1; }));
    // Checked before any frame is stepped, which proves that the answer came inside the call
    // itself.
    EXPECT_EQ(textures, 1);
    EXPECT_EQ(sprites, 1);
    StepFrames(10);
    EXPECT_TRUE(standin.Requests().empty());
}

TEST_F(ServerManagerTest, PictureDownloadsAreLoggedAsDownloadThenCache) {
    Standin standin;
    Serve(standin);
    Server().ShowLog = true;
    const std::string url = standin.Base() + "/images/app_1.png";
    std::vector<std::shared_ptr<Engine::Texture2D>> got;
    // The same action serves both downloads and appends to one list, so the list's size tells
    // which download has finished.
    auto keep = Action<std::shared_ptr<Engine::Texture2D>>::Unowned(
        [&](std::shared_ptr<Engine::Texture2D> t) { got.push_back(std::move(t)); });

    Server().DownloadTexture(url, keep);
    ASSERT_TRUE(StepUntil([&] { return got.size() == 1; }));
    // Sent only after the first has answered, so the picture is already in the cache.
    Server().DownloadTexture(url, keep);
    ASSERT_TRUE(StepUntil([&] { return got.size() == 2; }));

    ASSERT_TRUE(got[0]);
    EXPECT_EQ(got[0]->width(), 128);
    // Compares pointers: the cache must hand out the same texture object, not an equal copy.
    EXPECT_EQ(got[1], got[0]);
    std::vector<std::string> lines;
    for (const auto& l : logs()) lines.push_back(l.text);
    // Each download gives a pair of lines, the request and then where the picture came from. The
    // full list is compared, so an extra line fails too.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "<color=blue>GetTexture :</color> " + url, "<color=green>Download :</color> " + url,
                         "<color=blue>GetTexture :</color> " + url, "<color=green>Cache :</color> " + url}));
    // Reachability and picture the first time, nothing the second.
    EXPECT_EQ(standin.Requests().size(), 2u);
}

TEST_F(ServerManagerTest, SpriteCoversTheWholePictureAroundItsCentre) {
    Standin standin;
    Serve(standin);
    std::shared_ptr<Engine::Sprite> sprite;
    int calls = 0;
    Server().DownloadSprite(standin.Base() + "/images/banner_1.png",
                            Action<std::shared_ptr<Engine::Sprite>>::Unowned([&](std::shared_ptr<Engine::Sprite> s) {
                                ++calls;
                                sprite = std::move(s);
                            }));
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
    ASSERT_TRUE(sprite);
    // The banner is 744 by 320, and a rect of that size leaves no edge cut off. The pivot is a
    // fraction of the size, so 0.5 on both axes is the centre.
    EXPECT_FLOAT_EQ(sprite->rect().width, 744);
    EXPECT_FLOAT_EQ(sprite->rect().height, 320);
    EXPECT_FLOAT_EQ(sprite->normalizedPivot().x, 0.5f);
    EXPECT_FLOAT_EQ(sprite->normalizedPivot().y, 0.5f);
}

TEST_F(ServerManagerTest, AMissingSpriteIsTriedOnceMoreByTheCache) {
    Standin standin;
    Serve(standin);
    int calls = 0;
    bool gotSprite = false;
    Server().DownloadSprite(standin.Base() + "/images/nothing.png",
                            Action<std::shared_ptr<Engine::Sprite>>::Unowned([&](std::shared_ptr<Engine::Sprite> s) {
                                ++calls;
                                // Starts false and is set from the answer, so together with the
                                // call count it tells a null sprite from a missing callback.
                                gotSprite = s != nullptr;
                            }));
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
    // Retries must stay hidden from the caller, so a late second answer gets a few frames to show
    // itself.
    StepFrames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(gotSprite);
    // Four reachability tries for the texture, four more for the sprite; no download.
    std::vector<Recorded> seen = standin.Requests();
    EXPECT_EQ(seen.size(), 8u);
    for (const Recorded& r : seen) EXPECT_EQ(r.method, "GET");
}

}  // namespace
}  // namespace Tovix::Module::Server
