#include "engine/platform/device/Device.h"

#include <gtest/gtest.h>

#include "engine/testing/EngineTest.h"

namespace Engine {
namespace {

struct LanguageCase {
    const char* name;
    const char* text;
    ESystemLanguage expected;
    friend void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }
};

class DeviceLanguages : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(DeviceLanguages, ParseNamesAndLocales) { EXPECT_EQ(Device::ParseLanguage(GetParam().text), GetParam().expected); }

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
    EXPECT_EQ(Device::openedUrls(), (std::vector<std::string>{"https://example.org/app", "HTTP://example.org"}));
    EXPECT_TRUE(Logged("Refused to open 'market://details?id=x': only http and https addresses are opened."));
    EXPECT_TRUE(
        Logged("Refused to open 'https://example.org/\\x1B[2J\\x09\\x7F': only http and https addresses are "
               "opened."));
}

}  // namespace
}  // namespace Engine
