/*
 * Checks the string, picture and sound lookups of the localize manager against small fixture
 * bundles. A test picks a device language, loads that language's bundle through the fixture, has
 * the manager read a string table from it, and then asks for values by key or name. The order
 * matters: the table can be read only once the bundle is there, and keys give empty text until it
 * has been read. Built-in texts take a separate path that needs neither step. Several tests also
 * count log entries, because a silent miss and a logged failure are different outcomes here.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "modules/localize/LocalizeResourceManager.h"
#include "modules/localize/LocalizeTest.h"

namespace {

using namespace Tovix::Module::Localize;
using Engine::ELogType;
using Engine::ESystemLanguage;
using Testing::LocalizeTest;

// The fixture's packaged bundles: "english" with a string table, pictures and a clip, "korean"
// with a picture and no string table.
class LocalizeStringsTest : public LocalizeTest {
protected:
    // The base set-up points the engine at the game's own assets and turns the debug build off, so
    // both overrides have to come after it. Called first, they would be undone.
    void SetUp() override {
        LocalizeTest::SetUp();
        UseAssets(FixtureAssets());
        Engine::Device::SetDebugBuild(true);
    }
    // Expects the load to have succeeded by the time StartLoad returns, as no frames are stepped
    // in between. A failed ASSERT here leaves only this helper; the calling test still runs on.
    void LoadBundle(ESystemLanguage language) {
        SetLanguage(language);
        ASSERT_EQ(StartLoad().success, true);
    }
};

struct LookupCase {
    const char* name;
    std::string key;
    std::string expected;
    friend void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture already brings in the gtest base class, so the parameter comes from
// WithParamInterface; TestWithParam would add a second Test base.
class StringLookupTest : public LocalizeStringsTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(StringLookupTest, LineBreaksAreMadeAtLookupAndMissingKeysReadEmpty) {
    LoadBundle(ESystemLanguage::English);
    Manager()->LoadTextDataFromBundle("mirafu_text");
    // Counted after loading, so the comparison below covers the lookup alone: a missing or empty
    // key must read as empty text without logging an error.
    const int errors = CountLogged(ELogType::Error);
    EXPECT_EQ(Manager()->GetStringByKey(GetParam().key), GetParam().expected);
    EXPECT_EQ(CountLogged(ELogType::Error), errors);
}

// The table stores a break as a backslash followed by an n, and the expected texts hold real
// newlines. ThreeLines has two breaks, which shows that replacement does not stop after the first.
const LookupCase LOOKUP_CASES[] = {
    {"OneLine", "title", "Hospital"},
    {"TwoLines", "two_lines", "first\nsecond"},
    {"ThreeLines", "three_lines", "a\nb\nc"},
    {"MissingKey", "nowhere", ""},
    {"EmptyKey", "", ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, StringLookupTest, ::testing::ValuesIn(LOOKUP_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizeStringsTest, TableKeepsTheEscapeAndTheDocumentIsLogged) {
    LoadBundle(ESystemLanguage::English);
    // The raw document is fetched by name, which works before any table has been read.
    auto document = Manager()->GetTextAssetByName("mirafu_text");
    ASSERT_NE(document, nullptr);
    // The doubled backslash stands for one backslash and an n in the document, so the stored text
    // is still unconverted; conversion belongs to the key lookup.
    EXPECT_NE(document->text.find("first\\nsecond"), std::string::npos);
    EXPECT_EQ(Manager()->GetStringByKey("title"), "") << "nothing reads before the table is loaded";
    Manager()->LoadTextDataFromBundle("mirafu_text");
    EXPECT_TRUE(Logged(document->text));
    EXPECT_EQ(Manager()->GetStringByKey("title"), "Hospital");
}

TEST_F(LocalizeStringsTest, ReadingBeforeTheBundleIsThereIsNotTheOneRead) {
    // With no bundle loaded this call must return without an error and without using up the single
    // read, or the second call below would be ignored and the key would stay empty.
    Manager()->LoadTextDataFromBundle("mirafu_text");
    EXPECT_EQ(CountLogged(ELogType::Error), 0);
    LoadBundle(ESystemLanguage::English);
    Manager()->LoadTextDataFromBundle("mirafu_text");
    EXPECT_EQ(Manager()->GetStringByKey("two_lines"), "first\nsecond");
}

// A read that finds no table still counts as the one read, so two calls give one error rather than
// two.
TEST_F(LocalizeStringsTest, MissingTableIsLoggedOnceAndASecondReadDoesNothing) {
    LoadBundle(ESystemLanguage::Korean);
    // Drops whatever loading the bundle logged, so that the size check sees only the two reads.
    ClearLogs();
    Manager()->LoadTextDataFromBundle("mirafu_text");
    Manager()->LoadTextDataFromBundle("mirafu_text");
    // Has to be an ASSERT, because the next lines index the first entry and an empty log would be
    // read out of bounds.
    ASSERT_EQ(logs().size(), 1u);
    EXPECT_EQ(logs()[0].type, ELogType::Error);
    EXPECT_EQ(logs()[0].text, "Can not found TextAsset : mirafu_text");
    EXPECT_EQ(Manager()->GetStringByKey("title"), "");
}

TEST_F(LocalizeStringsTest, SecondReadAfterASuccessfulOneChangesNothing) {
    LoadBundle(ESystemLanguage::English);
    Manager()->LoadTextDataFromBundle("mirafu_text");
    ClearLogs();
    // A different name is used on purpose: if this read were carried out, it would either log
    // something or replace the table, and one of the two checks below would fail.
    Manager()->LoadTextDataFromBundle("logo");  // a text asset of the bundle, and no string table
    EXPECT_TRUE(logs().empty());
    EXPECT_EQ(Manager()->GetStringByKey("title"), "Hospital");
}

struct DefaultTextCase {
    const char* name;
    ESystemLanguage language;
    std::string key;
    std::string expected;
    friend void PrintTo(const DefaultTextCase& c, std::ostream* os) { *os << c.name; }
};

class DefaultTextTest : public LocalizeStringsTest, public ::testing::WithParamInterface<DefaultTextCase> {};

// The fixture's built-in texts: English (10) with both keys and "confirm" twice, Korean (23)
// without "confirm", Chinese under 6 only.
TEST_P(DefaultTextTest, DeviceLanguageBlockElseEnglish) {
    const DefaultTextCase& c = GetParam();
    SetLanguage(c.language);
    EXPECT_EQ(Manager()->GetDefaultStringByKey(c.key), c.expected);
    EXPECT_FALSE(Manager()->HasAssetBundle()) << "built-in texts need no bundle";
}

// "confirm" appears twice in the English block and the first entry wins. Chinese and
// ChineseSimplified are separate languages to the lookup, so the block under 6 serves the former
// while the latter falls back to English.
const DefaultTextCase DEFAULT_TEXT_CASES[] = {
    {"English", ESystemLanguage::English, "internet_error", "No internet\nconnection"},
    {"FirstOfTwoEntries", ESystemLanguage::English, "confirm", "OK"},
    {"KoreanBlock", ESystemLanguage::Korean, "internet_error", "인터넷\n연결"},
    {"KoreanBlockLacksTheKey", ESystemLanguage::Korean, "confirm", "OK"},
    {"ChineseBlock", ESystemLanguage::Chinese, "confirm", "确定"},
    {"ChineseSimplifiedHasNoBlock", ESystemLanguage::ChineseSimplified, "internet_error", "No internet\nconnection"},
    {"FrenchHasNoBlock", ESystemLanguage::French, "internet_error", "No internet\nconnection"},
    {"UnknownKey", ESystemLanguage::English, "unknown_error", ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, DefaultTextTest, ::testing::ValuesIn(DEFAULT_TEXT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizeStringsTest, AssetsComeByNameAndKindOnlyFromTheLoadedBundle) {
    // Before a bundle is loaded, lookups of each kind give null rather than failing.
    EXPECT_EQ(Manager()->GetTextureByName("logo"), nullptr);
    EXPECT_EQ(Manager()->GetSpriteByName("logo"), nullptr);
    EXPECT_EQ(Manager()->GetTextAssetByName("logo"), nullptr);
    EXPECT_EQ(Manager()->GetAudioClipByName("narr_hello"), nullptr);

    LoadBundle(ESystemLanguage::English);
    auto texture = Manager()->GetTextureByName("logo");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 8);
    EXPECT_EQ(texture->height(), 4);
    // Compares pointers, so both getters must hand out the same texture object and not two decoded
    // copies.
    EXPECT_EQ(Manager()->GetTextureFromAssetBundle("logo"), texture);
    auto text = Manager()->GetTextAssetByName("logo");
    ASSERT_NE(text, nullptr) << "one name, two kinds";
    EXPECT_EQ(text->text, "the logo, as words\n");
    auto clip = Manager()->GetAudioClipByName("narr_hello");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);

    // These names exist in the bundle but under another kind, so the kind must take part in the
    // match; the last two names exist under no kind.
    EXPECT_EQ(Manager()->GetAudioClipByName("logo"), nullptr);
    EXPECT_EQ(Manager()->GetTextureByName("narr_hello"), nullptr);
    EXPECT_EQ(Manager()->GetTextureByName("missing"), nullptr);
    EXPECT_EQ(Manager()->GetSpriteByName("missing"), nullptr);
}

TEST_F(LocalizeStringsTest, SpriteCoversTheWholeTextureAroundItsCentreAndIsNewEachTime) {
    LoadBundle(ESystemLanguage::English);
    auto sprite = Manager()->GetSpriteByName("logo");
    ASSERT_NE(sprite, nullptr);
    // The sprite refers to the shared texture object and does not carry its own copy.
    EXPECT_EQ(sprite->texture(), Manager()->GetTextureByName("logo"));
    EXPECT_EQ(sprite->rect().width, 8.0f);
    EXPECT_EQ(sprite->rect().height, 4.0f);
    // The pivot is a fraction of the rectangle, so 0.5 by 0.5 on the 8 by 4 texture is the point
    // 4, 2.
    EXPECT_EQ(sprite->normalizedPivot().x, 0.5f);
    EXPECT_EQ(sprite->normalizedPivot().y, 0.5f);
    // Unlike textures, sprites are not shared between calls: the same name gives a different
    // object.
    EXPECT_NE(Manager()->GetSpriteByName("logo"), sprite);
}

}  // namespace
