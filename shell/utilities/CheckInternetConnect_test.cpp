#include "shell/utilities/CheckInternetConnect.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/Net.h"
#include "shell/server/ServiceTest.h"
#include "shell/utilities/UtilitiesTypes.h"

namespace {

using Engine::Action;
using Tovix::Module::Server::Testing::Recorded;
using Tovix::Module::Server::Testing::Standin;

class CheckInternetConnectTest : public Tovix::Module::Server::Testing::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        RegisterUtilitiesTypes(Engine::TypeRegistry::Instance());
        // Settings survive an engine reset, so those of the test before are replaced here by the
        // defaults: an empty address and a time-out of 10 seconds.
        CheckInternetConnect::Configure({});
        CheckInternetConnect::SetFailureHook(Action<>::Unowned([this] {
            ++failures;
            failedAt = Engine::Time::unscaledTimeAsDouble();
        }));
    }
    void TearDown() override {
        // The hook captures this fixture, which is destroyed after the test, so it must not stay
        // in the static slot.
        CheckInternetConnect::SetFailureHook({});
        ServiceTest::TearDown();
    }

    // The probe as the splash holds it, with a listener on its success event.
    CheckInternetConnect* PlaceProbe() {
        auto* probe = Engine::GameObject::Create("Splash")->AddComponent<CheckInternetConnect>();
        probe->onInternetConnectChecked.AddListener(Action<>::Unowned([this] {
            ++successes;
            succeededAt = Engine::Time::unscaledTimeAsDouble();
        }));
        // Taken before any frame is stepped, so the measured time includes the wait for the
        // probe's first frame.
        placedAt = Engine::Time::unscaledTimeAsDouble();
        return probe;
    }

    int successes = 0, failures = 0;
    // The -1 marks a verdict that has not come.
    double placedAt = 0, succeededAt = -1, failedAt = -1;
};

struct ProbeCase {
    const char* name;
    // Stand-in switches; none: nothing listens.
    std::optional<std::vector<std::string>> switches;
    // Ask the probe's own setting (else the service address).
    bool ownAddress;
    double timeout;
    bool succeeds;
    // Bounds of the real time from placing the probe to its verdict.
    double minSeconds, maxSeconds;
    friend void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }
};

const ProbeCase PROBE_CASES[] = {
    {"ItsOwnAddressAnswers", std::vector<std::string>{}, true, 10, true, 0, 5},
    {"TheServiceAddressByDefault", std::vector<std::string>{}, false, 10, true, 0, 5},
    {"RefusedConnection", std::nullopt, true, 10, false, 0, 5},
    {"ErrorStatus", std::vector<std::string>{"--fault-on", "head", "--status", "503"}, true, 10, false, 0, 5},
    {"ConnectionClosed", std::vector<std::string>{"--fault-on", "head", "--close-connections"}, true, 10, false, 0, 5},
    {"SilentSiteTimesOut", std::vector<std::string>{"--fault-on", "head", "--hang"}, true, 0.3, false, 0.3, 0.37},
};

class ProbeTest : public CheckInternetConnectTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbeTest, OneHeadRequestDecides) {
    const ProbeCase& c = GetParam();
    std::optional<Standin> standin;
    std::string base = "http://127.0.0.1:" + std::to_string(Tovix::Module::Server::Testing::UnusedLoopbackPort());
    if (c.switches) {
        standin.emplace(*c.switches);
        ASSERT_TRUE(standin->Started()) << standin->StartOutput();
        base = standin->Base();
    }
    if (c.ownAddress) {
        CheckInternetConnect::Configure({base + "/", c.timeout});
    } else {
        // With no address of its own the probe falls back to ServerManager's, which UseService
        // points at the same base.
        CheckInternetConnect::Configure({"", c.timeout});
        UseService(base);
    }

    PlaceProbe();
    ASSERT_TRUE(StepUntil([&] { return successes + failures > 0; }));
    // Extra frames give a wrong second verdict time to show up before the counts are compared.
    StepFrames(5);
    EXPECT_EQ(successes, c.succeeds ? 1 : 0);
    EXPECT_EQ(failures, c.succeeds ? 0 : 1);
    const double took = (c.succeeds ? succeededAt : failedAt) - placedAt;
    EXPECT_GE(took, c.minSeconds);
    EXPECT_LE(took, c.maxSeconds);
    // No request may stay open after the verdict, even when the site never answered.
    EXPECT_EQ(Engine::Net::InFlightCount(), 0);
    if (standin) {
        std::vector<Recorded> seen = standin->Requests();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].method, "HEAD");
        EXPECT_EQ(seen[0].path, "/");
    }
}

INSTANTIATE_TEST_SUITE_P(Sites, ProbeTest, ::testing::ValuesIn(PROBE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckInternetConnectTest, WaitsForItsFirstFrameAndThenForTheWholeTimeOut) {
    Standin standin({"--fault-on", "head", "--hang"});
    ASSERT_TRUE(standin.Started());
    CheckInternetConnect::Configure({standin.Base(), 0.5});
    PlaceProbe();
    EXPECT_TRUE(standin.Requests().empty()) << "nothing goes out before the probe's first frame";
    // Stops at 0.45 seconds, just short of the 0.5 second time-out; the next 0.15 seconds bring
    // the total to 0.6 and so past it.
    StepSeconds(0.45);
    EXPECT_EQ(successes + failures, 0);
    StepSeconds(0.15);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 0);
}

TEST_F(CheckInternetConnectTest, WithoutAHookAFailureIsLogged) {
    // Takes away the counting hook that SetUp installed, so the failure can show only in the error
    // log.
    CheckInternetConnect::SetFailureHook({});
    CheckInternetConnect::Configure(
        {"http://127.0.0.1:" + std::to_string(Tovix::Module::Server::Testing::UnusedLoopbackPort()), 10});
    PlaceProbe();
    ASSERT_TRUE(StepUntil([&] { return !Errors().empty(); }));
    EXPECT_EQ(Errors()[0].rfind("Internet connection check failed: ", 0), 0u) << Errors()[0];
    EXPECT_EQ(successes, 0);
}

TEST_F(CheckInternetConnectTest, EachSceneThatHoldsAProbeAsksOnce) {
    Standin standin;
    ASSERT_TRUE(standin.Started());
    CheckInternetConnect::Configure({standin.Base(), 10});
    PlaceProbe();
    ASSERT_TRUE(StepUntil([&] { return successes == 1; }));
    // These frames would reveal a first probe that asks again by itself; the count of two requests
    // at the end relies on it staying quiet.
    StepFrames(30);
    // The first probe is still there. The new one has its own event and listener, so the shared
    // counter goes from 1 to 2.
    PlaceProbe();
    ASSERT_TRUE(StepUntil([&] { return successes == 2; }));
    StepFrames(30);
    EXPECT_EQ(successes, 2);
    EXPECT_EQ(standin.Requests().size(), 2u);
}

}  // namespace
