#include "shell/utilities/AdmobController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "modules/native/desktop/DesktopPlugin.h"
#include "shell/server/ServerManager.h"
#include "shell/server/ServiceTest.h"

namespace {

using Engine::Action;
using Engine::PlayerPrefs;
using Tovix::Module::Native::Desktop::DesktopPlugin;
using Tovix::Module::Server::InitResponse;
using Tovix::Module::Server::ServerManager;
using Tovix::Module::Server::Testing::EditedData;
using Tovix::Module::Server::Testing::Standin;

// The banner calls are compared as whole strings by CallsOf; the full-screen call is matched by
// its beginning in InterstitialsShown, whatever its arguments are.
constexpr const char* SHOW_BANNER = "AdmobManager.showBannerView()";
constexpr const char* HIDE_BANNER = "AdmobManager.hideBannerView()";
// Both times are in milliseconds, the unit of the stored time, so INTERVAL is three minutes.
constexpr int64_t INTERVAL = 180000;
constexpr int64_t NOW = 1767225600000;

int CallsOf(const std::string& call) {
    const auto& calls = DesktopPlugin::calls();
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

int InterstitialsShown() {
    const auto& calls = DesktopPlugin::calls();
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
        // rfind with position 0 can match only at the start, which makes this a prefix test that
        // does not search the rest of the string.
        return c.rfind("AdmobManager.showInterstitial(", 0) == 0;
    }));
}

// The service's advertisement switches as the start-up reply gives them.
std::string DataWithAdmob(int banner, int interstitial) {
    // Both switches go into the tag, as in "admob10", so different settings get different folders
    // within one test.
    return EditedData("admob" + std::to_string(banner) + std::to_string(interstitial),
                      [=](const std::string& file, nlohmann::ordered_json& reply) {
                          // The edit runs for each reply file; the others are copied with their
                          // content unchanged.
                          if (file != "init.json") return;
                          // Assigning replaces the whole use_admob record, so nothing from the
                          // original data remains in it.
                          reply["data"]["init"]["use_admob"] = {{"banner", banner}, {"interstitial", interstitial}};
                          reply["data"]["init"]["admob_interval"] = INTERVAL;
                      });
}

class AdmobControllerTest : public Tovix::Module::Server::Testing::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // Set after the base fixture is up, so that nothing in its set-up can override the clock.
        Engine::Time::SetVirtualWallClock(NOW);
    }

    // A start-up reply from a stand-in with these switches and data.
    void StartUp(const std::vector<std::string>& switches, const std::string& data) {
        Standin standin(switches, data);
        // ASSERT_TRUE leaves by a bare return, which is why this method returns void.
        ASSERT_TRUE(standin.Started()) << standin.StartOutput();
        UseService(standin.Base());
        bool answered = false;
        ServerManager::Instance()->InitRequest(
            Action<const InitResponse*>::Unowned([&](const InitResponse*) { answered = true; }));
        ASSERT_TRUE(StepUntil([&] { return answered; }));
        // That the callback ran does not yet show that a reply was kept, so this is checked apart.
        // It must hold in the NoData case too, where the reply is there but its data is not.
        ASSERT_TRUE(ServerManager::Instance()->initResponse());
        // Let the ad network come up, so its start-up calls are out of the way.
        StepFrames(2);
    }

    // The actions capture this object's address, so a Heard must stay where it is and outlive the
    // callbacks, including an onEnded that comes frames later.
    struct Heard {
        int ended = 0, acted = 0;
        Action<> OnEnded() {
            return Action<>::Unowned([this] { ++ended; });
        }
        Action<> Act() {
            return Action<>::Unowned([this] { ++acted; });
        }
    };
};

// Without StartUp no ServerManager exists, so StoredInit returns at its first check.
TEST_F(AdmobControllerTest, WithNoStartUpReplyEverySwitchIsOff) {
    EXPECT_FALSE(AdmobController::UseAdmobBanner());
    EXPECT_FALSE(AdmobController::UseAdmobInterstitial());
    Heard heard;
    AdmobController::ShowInterstitialAds(heard.OnEnded(), heard.Act());
    AdmobController::ShowBannerAds();
    AdmobController::HideBannerAds();
    EXPECT_EQ(heard.ended, 1);
    EXPECT_EQ(heard.acted, 0);
    EXPECT_FALSE(ServerManager::Exist()) << "asking the gate must not make the service client";
    EXPECT_TRUE(DesktopPlugin::calls().empty());
    // A withheld advertisement must not store a time, or it would start the interval for one that
    // was never shown.
    EXPECT_FALSE(PlayerPrefs::HasKey(AdmobController::LAST_INTERSTITIAL_TIME));
}

struct SwitchCase {
    const char* name;
    int banner, interstitial;
    std::vector<std::string> omit;
    bool useBanner, useInterstitial;
    friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
};

// The last three cases keep both switches at 1 in the data and leave out ever larger parts of the
// reply, so "off" can come only from the missing part. Each stops at a different null check on the
// way from the reply to use_admob.
const SwitchCase SWITCH_CASES[] = {
    {"BothOff", 0, 0, {}, false, false},
    {"BannerOnly", 1, 0, {}, true, false},
    {"InterstitialOnly", 0, 1, {}, false, true},
    {"OnlyOneCountsAsOn", 2, 2, {}, false, false},
    {"NoAdmobRecord", 1, 1, {"data.init.use_admob"}, false, false},
    {"NoInitRecord", 1, 1, {"data.init"}, false, false},
    {"NoData", 1, 1, {"data"}, false, false},
};

class SwitchTest : public AdmobControllerTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, FollowTheServicesSwitches) {
    const SwitchCase& c = GetParam();
    std::vector<std::string> switches;
    // An omit list of {"data.init"} becomes the two arguments "--omit" and "data.init".
    for (const std::string& path : c.omit) switches.insert(switches.end(), {"--omit", path});
    StartUp(switches, DataWithAdmob(c.banner, c.interstitial));

    EXPECT_EQ(AdmobController::UseAdmobBanner(), c.useBanner);
    EXPECT_EQ(AdmobController::UseAdmobInterstitial(), c.useInterstitial);
    AdmobController::ShowBannerAds();
    AdmobController::HideBannerAds();
    EXPECT_EQ(CallsOf(SHOW_BANNER), c.useBanner ? 1 : 0);
    // Hiding obeys the same switch as showing, so with banners off neither call may reach the
    // plug-in.
    EXPECT_EQ(CallsOf(HIDE_BANNER), c.useBanner ? 1 : 0);

    Heard heard;
    AdmobController::ShowInterstitialAds(heard.OnEnded(), heard.Act());
    EXPECT_EQ(InterstitialsShown(), c.useInterstitial ? 1 : 0);
    EXPECT_EQ(heard.acted, c.useInterstitial ? 1 : 0);
    // Shown: onEnded waits for the advertisement to close. Not shown: it runs at once.
    EXPECT_EQ(heard.ended, c.useInterstitial ? 0 : 1);
    // In these frames the desktop plug-in closes a shown advertisement. For a withheld one the
    // count is already 1 and must not rise again.
    StepFrames(3);
    EXPECT_EQ(heard.ended, 1);
}

// The case name ends the test's name, as in
// "Replies/SwitchTest.FollowTheServicesSwitches/BannerOnly", so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Replies, SwitchTest, ::testing::ValuesIn(SWITCH_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct GateCase {
    const char* name;
    // The stored time of the last advertisement; none: never shown.
    std::optional<std::string> stored;
    bool shows;
    friend void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }
};

// The two edge cases lie one millisecond apart: 179999 ms since the last advertisement is below
// the interval and blocks, while 180000 ms is not below it and shows. Empty and unreadable text
// must act like no stored time.
const GateCase GATE_CASES[] = {
    {"NeverShown", std::nullopt, true},
    {"EmptyText", std::string(""), true},
    {"JustInsideTheInterval", std::to_string(NOW - INTERVAL + 1), false},
    {"ExactlyTheIntervalAgo", std::to_string(NOW - INTERVAL), true},
    {"LongAgo", std::to_string(NOW - 10 * INTERVAL), true},
    {"UnreadableText", std::string("yesterday"), true},
};

class GateTest : public AdmobControllerTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateTest, FullScreenAdvertisementWaitsForItsInterval) {
    const GateCase& c = GetParam();
    StartUp({}, DataWithAdmob(0, 1));
    if (c.stored) PlayerPrefs::SetString(AdmobController::LAST_INTERSTITIAL_TIME, *c.stored);
    // Pinned again because StartUp stepped frames, and the edge cases must be exact to the
    // millisecond.
    Engine::Time::SetVirtualWallClock(NOW);

    Heard heard;
    AdmobController::ShowInterstitialAds(heard.OnEnded(), heard.Act());
    EXPECT_EQ(InterstitialsShown(), c.shows ? 1 : 0);
    EXPECT_EQ(heard.acted, c.shows ? 1 : 0);
    EXPECT_EQ(heard.ended, c.shows ? 0 : 1);
    // A shown advertisement stores the present time and a withheld one leaves the old text alone.
    // The optional is read only in the withheld case, and the one case of that kind has a stored
    // time.
    const std::string expected = c.shows ? std::to_string(NOW) : *c.stored;
    EXPECT_EQ(PlayerPrefs::GetString(AdmobController::LAST_INTERSTITIAL_TIME), expected);
}

INSTANTIATE_TEST_SUITE_P(StoredTimes, GateTest, ::testing::ValuesIn(GATE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdmobControllerTest, TwoAsksWithinTheIntervalShowOneAdvertisement) {
    StartUp({}, DataWithAdmob(0, 1));
    Engine::Time::SetVirtualWallClock(NOW);
    Heard first, second, third;
    AdmobController::ShowInterstitialAds(first.OnEnded(), first.Act());
    StepFrames(3);
    EXPECT_EQ(first.ended, 1);

    // Two seconds are far inside the three minutes, so the second ask must be withheld although
    // the first advertisement has already closed.
    StepSeconds(2);
    AdmobController::ShowInterstitialAds(second.OnEnded(), second.Act());
    EXPECT_EQ(second.ended, 1);
    EXPECT_EQ(second.acted, 0);
    EXPECT_EQ(InterstitialsShown(), 1);

    // The wall clock moves on past the interval.
    Engine::Time::SetVirtualWallClock(NOW + INTERVAL);
    // The first advertisement stored NOW, so exactly INTERVAL has passed, the earliest moment at
    // which the gate opens again.
    AdmobController::ShowInterstitialAds(third.OnEnded(), third.Act());
    EXPECT_EQ(InterstitialsShown(), 2);
    EXPECT_EQ(third.acted, 1);
    // Stored settings reach the store at the end of the frame.
    StepFrames(1);
    EXPECT_FALSE(PlayerPrefs::hasPendingWrites());
    EXPECT_EQ(PlayerPrefs::GetString(AdmobController::LAST_INTERSTITIAL_TIME), std::to_string(NOW + INTERVAL));
}

}  // namespace
