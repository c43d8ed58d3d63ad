/*
 * Checks ParseStandinOptions and StandinHelpText in this process, with no server started and no
 * file read. Parse hands over the words that would follow the program name, and the tests look at
 * the OptionsResult that comes back: its error text, its options and its showHelp flag. Two tests
 * walk tables of command lines, one pairing each with checks on the parsed options, the other with
 * a piece of the expected error. Command lines about other switches carry "--port 0", because a
 * missing port is an error of its own.
 */
#include "devtools/service_standin/StandinOptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace ServiceStandin {
namespace {

// The fixed directory stands for the built-in default, so a test can tell it from a directory
// given with --data.
OptionsResult Parse(std::vector<std::string> args) { return ParseStandinOptions(args, "/default/data"); }

TEST(StandinOptions, DefaultsMakeAPlainService) {
    OptionsResult r = Parse({"--port", "0"});
    ASSERT_EQ(r.error, "");
    const StandinOptions& o = r.options;
    EXPECT_EQ(o.port, 0);
    EXPECT_EQ(o.dataDir, "/default/data");
    EXPECT_EQ(o.package, "test.tovix.app");
    EXPECT_FALSE(o.closeConnections || o.hang || o.notJson || o.successFalse || o.ownPackage);
    // An unset optional differs from one holding zero: status, time and exitAfterSeconds must be
    // empty here, since the server and main act on them as soon as they hold a value.
    EXPECT_FALSE(o.status || o.banners || o.pages || o.time || o.exitAfterSeconds);
    EXPECT_EQ(o.maintenance, EMaintenance::None);
    EXPECT_EQ(o.forceUpdate, EForceUpdate::None);
    // Faults hit POST alone by default, so a switch such as --hang leaves the connectivity probe
    // and the pictures working.
    EXPECT_TRUE(o.faultOn.post);
    EXPECT_FALSE(o.faultOn.head || o.faultOn.get);
}

// Each case owns a check function because the cases look at different fields; everything a case
// doesn't check goes unnoticed.
TEST(StandinOptions, ReadsEachSwitch) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::function<void(const StandinOptions&)> check;
    } cases[] = {
        {"value as next word or after equals",
         {"--port=8080", "--data", "/d", "--record=/r.jsonl"},
         [](const StandinOptions& o) {
             EXPECT_EQ(o.port, 8080);
             EXPECT_EQ(o.dataDir, "/d");
             EXPECT_EQ(o.recordPath, "/r.jsonl");
         }},
        {"omit lists accumulate",
         {"--port", "0", "--omit", "data.apps,data.init.notice_info", "--omit=more_app:data"},
         [](const StandinOptions& o) {
             // Both spellings and both the comma and the repeated option feed one list, in
             // command-line order. The "more_app:" prefix stays in the text at this stage.
             EXPECT_EQ(o.omit, (std::vector<std::string>{"data.apps", "data.init.notice_info", "more_app:data"}));
         }},
        {"bare force-update is both",
         {"--port", "0", "--force-update", "--hang"},
         [](const StandinOptions& o) {
             // A bare --force-update must not swallow the next word as its value, which is why
             // --hang follows it and is checked too.
             EXPECT_EQ(o.forceUpdate, EForceUpdate::Both);
             EXPECT_TRUE(o.hang);
         }},
        {"force-update kinds",
         {"--port", "0", "--force-update=version"},
         [](const StandinOptions& o) { EXPECT_EQ(o.forceUpdate, EForceUpdate::Version); }},
        {"maintenance edge",
         {"--port", "0", "--maintenance", "end-now"},
         [](const StandinOptions& o) { EXPECT_EQ(o.maintenance, EMaintenance::EndNow); }},
        {"fault scope replaces the default",
         {"--port", "0", "--fault-on", "head,get", "--status", "503"},
         [](const StandinOptions& o) {
             // Naming any kind clears the default first: "head,get" turns post off instead of
             // adding to it.
             EXPECT_FALSE(o.faultOn.post);
             EXPECT_TRUE(o.faultOn.head && o.faultOn.get);
             EXPECT_EQ(o.status, 503);
         }},
        {"numbers of the reply",
         {"--port", "0", "--notice-interval", "0", "--event-interval", "86400000", "--reset-popup", "-1", "--fix-date",
          "1700000000000", "--time", "1000000"},
         [](const StandinOptions& o) {
             EXPECT_EQ(o.noticeInterval, 0);
             EXPECT_EQ(o.eventInterval, 86400000);
             // A value may begin with a dash: "-1" after --reset-popup is its value, not another
             // option.
             EXPECT_EQ(o.resetPopup, -1);
             // This needs a 64-bit field; 1700000000000 is far above the 32-bit limit of
             // 2147483647.
             EXPECT_EQ(o.fixDate, 1700000000000);
             EXPECT_EQ(o.time, 1000000);
         }},
        {"apps list",
         {"--port", "0", "--banners", "0", "--pages", "3", "--own-package", "--package", "com.x"},
         [](const StandinOptions& o) {
             EXPECT_EQ(o.banners, 0);
             EXPECT_EQ(o.pages, 3);
             EXPECT_TRUE(o.ownPackage);
             EXPECT_EQ(o.package, "com.x");
         }},
        {"fractional lifetime",
         {"--port", "0", "--exit-after-seconds", "0.25", "--delay-ms", "150"},
         [](const StandinOptions& o) {
             // 0.25 has an exact binary form, so comparing doubles for equality holds here.
             EXPECT_EQ(o.exitAfterSeconds, 0.25);
             EXPECT_EQ(o.delayMs, 150);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionsResult r = Parse(c.args);
        // A failed ASSERT leaves the whole test, so later cases don't run; the trace above names
        // the case that stopped it.
        ASSERT_EQ(r.error, "");
        c.check(r.options);
    }
}

TEST(StandinOptions, RefusesBadCommandLines) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* errorPart;
    } cases[] = {
        {"no port", {"--hang"}, "--port is required"},
        {"port out of range", {"--port", "65536"}, "--port"},
        {"port not a number", {"--port", "80x"}, "--port"},
        {"missing value", {"--port"}, "needs a value"},
        {"unknown option", {"--port", "0", "--frobnicate"}, "unknown option --frobnicate"},
        {"stray word", {"--port", "0", "extra"}, "unexpected argument"},
        {"flag with a value", {"--port", "0", "--hang=yes"}, "takes no value"},
        {"status below 200", {"--port", "0", "--status", "101"}, "--status"},
        {"too many banners", {"--port", "0", "--banners", "4"}, "--banners"},
        {"no pages", {"--port", "0", "--pages", "0"}, "--pages"},
        {"bad maintenance", {"--port", "0", "--maintenance", "soon"}, "--maintenance"},
        {"bad update kind", {"--port", "0", "--force-update=later"}, "--force-update"},
        {"bad fault kind", {"--port", "0", "--fault-on", "post,put"}, "--fault-on"},
        {"negative interval", {"--port", "0", "--notice-interval", "-5"}, "--notice-interval"},
        {"zero lifetime", {"--port", "0", "--exit-after-seconds", "0"}, "--exit-after-seconds"},
    };
    for (const Case& c : cases) {
        OptionsResult r = Parse(c.args);
        // An accepted command line fails here as well: its error is empty, and no errorPart can be
        // found in an empty text.
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.name << ": got \"" << r.error << "\"";
    }
}

// Help must come without an error although --port is missing, since main looks at showHelp before
// error.
TEST(StandinOptions, HelpWinsOverMissingPortAndNamesEverySwitch) {
    OptionsResult r = Parse({"--help"});
    EXPECT_TRUE(r.showHelp);
    EXPECT_EQ(r.error, "");
    std::string help = StandinHelpText();
    // The list is kept by hand, so a new switch has to be added here before its help text is
    // checked.
    for (const char* option : {"--port",
                               "--data",
                               "--record",
                               "--package",
                               "--exit-after-seconds",
                               "--fault-on",
                               "--delay-ms",
                               "--close-connections",
                               "--hang",
                               "--status",
                               "--not-json",
                               "--success-false",
                               "--omit",
                               "--time",
                               "--maintenance",
                               "--force-update",
                               "--notice-interval",
                               "--event-interval",
                               "--reset-popup",
                               "--fix-date",
                               "--own-package",
                               "--pages",
                               "--banners"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace ServiceStandin
