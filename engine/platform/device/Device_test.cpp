/*
 * Checks how Device reads languages and what it does with addresses it is asked to open. The
 * language tests call static functions that depend on no earlier state, so they need no fixture of
 * their own. The address tests go through DeviceTest, which resets Device before each test, since
 * its settings and recorded addresses are static and would otherwise carry over. DeviceOpening
 * adds a table to that, pairing the run's mode with what the opener and the log should then show.
 */
#include "engine/platform/device/Device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/EngineTest.h"

namespace Engine {
namespace {

// GoogleTest calls PrintTo to show a parameter, so a failing case is reported by its name instead
// of as raw bytes.
struct LanguageCase {
    const char* name;
    const char* text;
    ESystemLanguage expected;
    friend void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }
};

class DeviceLanguages : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(DeviceLanguages, ParseNamesAndLocales) { EXPECT_EQ(Device::ParseLanguage(GetParam().text), GetParam().expected); }

// The name becomes part of the test's name, so it must be unique here and hold no spaces. The
// territory decides the Chinese variant: zh_TW gives ChineseTraditional, zh_CN ChineseSimplified.
// The C locale counts as English, while a code that matches nothing gives Unknown instead of
// falling back to English.
const LanguageCase kLanguages[] = {
    {"EnglishName", "english", ESystemLanguage::English},
    {"KoreanLocale", "ko_KR.UTF-8", ESystemLanguage::Korean},
    {"JapaneseLocale", "ja_JP", ESystemLanguage::Japanese},
    {"SpanishName", "Spanish", ESystemLanguage::Spanish},
    {"IndonesianLocale", "id_ID.UTF-8", ESystemLanguage::Indonesian},
    {"TaiwanIsTraditional", "zh_TW.UTF-8", ESystemLanguage::ChineseTraditional},
    {"MainlandIsSimplified", "zh_CN.UTF-8", ESystemLanguage::ChineseSimplified},
    {"NamedTraditional", "Chinese (Traditional)", ESystemLanguage::ChineseTraditional},
    {"PosixIsEnglish", "C.UTF-8", ESystemLanguage::English},
    {"Gibberish", "xx_YY", ESystemLanguage::Unknown},
};
INSTANTIATE_TEST_SUITE_P(Device, DeviceLanguages, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

// Pins values that count on from the enum's explicit numbers: Korean is Indonesian's 20 plus 3,
// ChineseTraditional is 40 plus 1. An entry inserted ahead of them in their group would shift them
// away from the game's data.
TEST(DeviceLanguage, NumbersAreTheDataNumbers) {
    EXPECT_EQ(static_cast<int>(ESystemLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(ESystemLanguage::Korean), 23);
    EXPECT_EQ(static_cast<int>(ESystemLanguage::ChineseTraditional), 41);
    EXPECT_EQ(Device::LanguageName(ESystemLanguage::ChineseSimplified), "ChineseSimplified");
}

class DeviceTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Device::Reset();
    }
};

TEST_F(DeviceTest, OnlyWebAddressesAreOpened) {
    EXPECT_TRUE(Device::OpenURL("https://example.org/app"));
    EXPECT_TRUE(Device::OpenURL("HTTP://example.org"));
    EXPECT_FALSE(Device::OpenURL("market://details?id=x"));
    EXPECT_FALSE(Device::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(Device::OpenURL("https://"));
    EXPECT_FALSE(Device::OpenURL("-https://x"));
    EXPECT_FALSE(Device::OpenURL("https://example.org/\n--new-window"));
    EXPECT_FALSE(Device::OpenURL(std::string("https://example.org/\0x", 21)));
    EXPECT_FALSE(Device::OpenURL("https://example.org/\x1b[2J\t\x7f"));
    // Refused addresses leave no entry, and accepted ones keep their order and spelling, capitals
    // included.
    EXPECT_EQ(Device::openedUrls(), (std::vector<std::string>{"https://example.org/app", "HTTP://example.org"}));
    EXPECT_TRUE(Logged("Refused to open 'market://details?id=x': only http and https addresses are opened."));
    // Control characters are logged as \x and two capital hex digits, so the tab shows as \x09.
    EXPECT_TRUE(
        Logged("Refused to open 'https://example.org/\\x1B[2J\\x09\\x7F': only http and https addresses are "
               "opened."));
}

struct OpeningCase {
    const char* name;
    bool recordOnly;
    std::string url;
    bool handedOn;
    std::vector<std::string> opener;  // what the stand-in for the system opener was given
    const char* logged;
    friend void PrintTo(const OpeningCase& c, std::ostream* os) { *os << c.name; }
};

// DeviceTest already has ::testing::Test as a base, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second one.
class DeviceOpening : public DeviceTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(DeviceOpening, WindowRunsHandWebAddressesToTheOpenerAndEveryRunLogsThem) {
    const OpeningCase& c = GetParam();
    std::vector<std::string> given;
    Device::SetOpener([&given](const std::string& url) {
        given.push_back(url);
        return true;
    });
    Device::SetRecordOnly(c.recordOnly);
    EXPECT_EQ(Device::OpenURL(c.url), c.handedOn);
    EXPECT_EQ(given, c.opener);
    // An accepted address is recorded in both modes, so a window run's address is counted here as
    // well as reaching the opener.
    EXPECT_EQ(Device::openedUrls().size(), c.handedOn ? 1u : 0u);
    EXPECT_TRUE(Logged(c.logged)) << c.logged;
}

const OpeningCase OPENINGS[] = {
    {"AWindowRunOpensAWebPage",
     false,
     "https://example.org/privacy",
     true,
     {"https://example.org/privacy"},
     "Opening https://example.org/privacy in the system browser"},
    {"AWindowRunOpensPlainHttp",
     false,
     "http://127.0.0.1:8080/pages/terms.html",
     true,
     {"http://127.0.0.1:8080/pages/terms.html"},
     "Opening http://127.0.0.1:8080/pages/terms.html in the system browser"},
    {"AWindowRunRefusesAStoreScheme",
     false,
     "market://details?id=x",
     false,
     {},
     "Refused to open 'market://details?id=x': only http and https addresses are opened."},
    {"AWindowRunRefusesAFile",
     false,
     "file:///etc/passwd",
     false,
     {},
     "Refused to open 'file:///etc/passwd': only http and https addresses are opened."},
    {"AHeadlessRunRecordsAndLogs",
     true,
     "https://example.org/privacy",
     true,
     {},
     "Opening https://example.org/privacy (recorded: this run opens no browser)"},
};
INSTANTIATE_TEST_SUITE_P(Device, DeviceOpening, ::testing::ValuesIn(OPENINGS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Engine
