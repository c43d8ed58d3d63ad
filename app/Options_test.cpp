/*
 * Drives the core, asset, device and service options through Parse, once with values that must
 * land in the settings and then with a table of refusals. Each test builds a fresh AllOptions, so
 * untouched defaults can show that nothing was stored. Refusals are compared with their full
 * message, which ties the table to the wording of the option code.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace App {
namespace {

// Every option module's options on one parser, as the program adds them.
struct AllOptions {
    OptionParser parser;
    CoreSettings core;
    AssetSettings assets;
    DeviceSettings device;
    ServiceSettings service;

    // Each Add call is handed a member that Parse fills later, so an AllOptions must stay where it
    // was built; a copy's parser would still write into the original.
    AllOptions() {
        AddCoreOptions(parser, core);
        AddAssetOptions(parser, assets);
        AddDeviceOptions(parser, device);
        AddServiceOptions(parser, service);
    }

    bool Parse(std::vector<std::string> args, std::string& error) {
        // Parse skips argv[0], so a program name takes that place. It goes in before any pointer
        // is taken, because inserting can move the strings.
        args.insert(args.begin(), "hospital");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        return parser.Parse(static_cast<int>(argv.size()), argv.data(), error);
    }
};

TEST(OptionsTest, ValuesReachTheirSettingsInBothSpellings) {
    AllOptions o;
    std::string error;
    // The flag --headless is followed directly by another option, which shows that it consumes no
    // value.
    ASSERT_TRUE(
        o.Parse({"--headless", "--scene=1.Splash", "--input", "taps.input", "--settings", "run.db", "--assets=assets",
                 "--package", "test.tovix.app", "--device-store", "packs", "--push-log=push.log", "--size", "640x360",
                 "--wall-clock", "1767225600000", "--store-page", "https://shop.example/app/{0}"},
                error))
        << error;
    EXPECT_TRUE(o.core.headless);
    EXPECT_EQ(o.core.scene, "1.Splash");
    EXPECT_EQ(o.core.inputScript, "taps.input");
    EXPECT_EQ(o.assets.settingsPath, "run.db");
    EXPECT_EQ(o.assets.assetsDir, "assets");
    EXPECT_EQ(o.device.package, "test.tovix.app");
    EXPECT_EQ(o.service.deviceStore, "packs");
    EXPECT_EQ(o.service.localPushLog, "push.log");
    EXPECT_EQ(o.core.width, 640);
    EXPECT_EQ(o.core.height, 360);
    // Too large for 32 bits, so this also checks that the clock is kept as a 64-bit number.
    EXPECT_EQ(o.core.wallClockMs, 1767225600000);
    EXPECT_EQ(o.device.storePage, "https://shop.example/app/{0}");
}

struct RefusedCase {
    const char* name;
    std::vector<std::string> args;
    std::string error;
    // GoogleTest finds this friend by argument-dependent lookup and prints the case's name instead
    // of the raw bytes.
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

// Parse puts the option and a colon before a callback's message, but words the missing value and
// the unknown option itself. The default -1, which marks seconds and clock as unset, cannot be
// passed for either. The twenty-digit clock exceeds the int64 range, and the folder case needs
// HOSPITAL_ASSETS_DIR to exist when the test runs.
const RefusedCase REFUSED_CASES[] = {
    {"empty scene", {"--scene="}, "--scene: expected a scene name"},
    {"empty input script", {"--input", ""}, "--input: expected a file"},
    {"empty settings path", {"--settings="}, "--settings: expected a file path"},
    {"empty assets folder", {"--assets", ""}, "--assets: expected a folder"},
    {"empty package", {"--package="}, "--package: expected a package name"},
    {"empty device store", {"--device-store="}, "--device-store: expected a path"},
    {"empty push log", {"--push-log", ""}, "--push-log: expected a path"},
    {"not a web address", {"--service", "ftp://example.org"}, "--service: expected an http or https address"},
    {"store page not on the web",
     {"--store-page=market://details?id={0}"},
     "--store-page: expected an http or https address"},
    {"value missing at the end", {"--headless", "--scene"}, "--scene needs a value (NAME)"},
    {"unknown option", {"--nowhere"}, "unknown option --nowhere"},
    {"bad size", {"--size", "12"}, "--size: expected WIDTHxHEIGHT, e.g. 1280x720"},
    {"clock before 1970", {"--wall-clock", "-1"}, "--wall-clock: expected a whole number of milliseconds >= 0"},
    {"clock in parts of a ms", {"--wall-clock=1.5"}, "--wall-clock: expected a whole number of milliseconds >= 0"},
    {"clock past any date",
     {"--wall-clock=99999999999999999999"},
     "--wall-clock: expected a whole number of milliseconds >= 0"},
    {"seconds not a number",
     {"--seconds", "nan"},
     "--seconds: expected a number of seconds from 0 to 86400, got \"nan\""},
    {"infinite seconds", {"--seconds=inf"}, "--seconds: expected a number of seconds from 0 to 86400, got \"inf\""},
    {"seconds beyond a day",
     {"--seconds", "1e12"},
     "--seconds: expected a number of seconds from 0 to 86400, got \"1e12\""},
    {"negative seconds", {"--seconds", "-1"}, "--seconds: expected a number of seconds from 0 to 86400, got \"-1\""},
    {"input script that is a folder",
     {"--input", HOSPITAL_ASSETS_DIR},
     std::string("--input: expected a file, \"") + HOSPITAL_ASSETS_DIR + "\" is a folder"},
};

class OptionsRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(OptionsRefusedTest, ARefusedValueStopsTheParseAndLeavesTheSettingAlone) {
    const RefusedCase& c = GetParam();
    AllOptions o;
    std::string error;
    EXPECT_FALSE(o.Parse(c.args, error));
    EXPECT_EQ(error, c.error);
    // The same defaults are checked after every case, so a value leaking into another of these
    // settings shows too. The headless flag is not among them: the missing-value case turns it on
    // before --scene fails.
    EXPECT_TRUE(o.core.scene.empty());
    EXPECT_EQ(o.core.seconds, -1);
    EXPECT_TRUE(o.core.inputScript.empty());
    EXPECT_TRUE(o.assets.settingsPath.empty());
    EXPECT_TRUE(o.assets.assetsDir.empty());
    EXPECT_TRUE(o.device.package.empty());
    EXPECT_TRUE(o.service.deviceStore.empty());
    EXPECT_TRUE(o.service.localPushLog.empty());
    EXPECT_EQ(o.core.wallClockMs, -1);
    EXPECT_TRUE(o.device.storePage.empty());
}

// No name generator is given, so test names carry the case's index, counted from 0.
INSTANTIATE_TEST_SUITE_P(Options, OptionsRefusedTest, ::testing::ValuesIn(REFUSED_CASES));

}  // namespace
}  // namespace App
