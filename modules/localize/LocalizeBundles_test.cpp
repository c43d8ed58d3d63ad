// The bundles and built-in texts we ship: every language has every text the game asks for.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "modules/localize/DefaultText.h"
#include "modules/localize/LocalizeResourceManager.h"
#include "modules/localize/LocalizeTest.h"

namespace {

namespace fs = std::filesystem;
using namespace Tovix::Module::Localize;
using Engine::ESystemLanguage;
using Testing::LocalizeTest;

// Every string-table key the game reads.
const char* const STRING_TABLE_KEYS[] = {
    "confirm",         "maintenance",  "update_latest", "exit_app",      "review",
    "privacypolicy",   "app_score",    "get_view",      "send",          "write",
    "review_interval", "thank_review", "review_error",  "goto_store",    "parents_gate",
    "yellow",          "green",        "blue",          "sticker_reset",
};
// What the consent form's and the home screen's own texts show.
const char* const SCENE_TEXT_KEYS[] = {"privacy_title", "privacy_terms", "privacy_policy", "privacy_read",
                                       "home_settings", "home_back",     "more_apps"};
// Every built-in text the game reads.
const char* const DEFAULT_TEXT_KEYS[] = {"unknown_error", "internet_error", "confirm"};

// Pairs a device language with the name of the bundle it must lead to.
struct BundleCase {
    const char* name;
    ESystemLanguage language;
    std::string bundle;
    friend void PrintTo(const BundleCase& c, std::ostream* os) { *os << c.name; }
};

class ShippedBundleTest : public LocalizeTest, public ::testing::WithParamInterface<BundleCase> {};

// Loads the bundle the way the game does, then reads its texts through the manager, so the
// language mapping, the packaged files and the string table are checked together.
TEST_P(ShippedBundleTest, HoldsEveryKeyTheGameReads) {
    const BundleCase& c = GetParam();
    SetLanguage(c.language);
    // A debug build loads the packaged bundle directly and has no English fallback, so a missing
    // bundle fails the test instead of passing in English.
    Engine::Device::SetDebugBuild(true);
    ASSERT_TRUE(StartLoad().success);
    EXPECT_EQ(Manager()->assetBundle()->name(), c.bundle);
    // Needs the bundle from StartLoad; without one this call would return and leave the table
    // unread.
    Manager()->LoadTextDataFromBundle("mirafu_text");
    // A bundle without this table logs an error, so the count catches that before the keys are
    // tried one by one.
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 0);
    for (const auto& keys :
         {std::span<const char* const>(STRING_TABLE_KEYS), std::span<const char* const>(SCENE_TEXT_KEYS)})
        for (const char* key : keys) {
            const std::string value = Manager()->GetStringByKey(key);
            // An unknown key and a blank text both come back empty, so this one check covers both.
            EXPECT_FALSE(value.empty()) << key;
            // Looks for a backslash followed by n, which GetStringByKey should have turned into a
            // real line break.
            EXPECT_EQ(value.find("\\n"), std::string::npos) << key;
        }
    // The placeholders may stand in any order, as word order differs between languages, but a
    // translation that drops one would lose that value.
    for (const char* placeholder : {"{0}", "{1}", "{2}", "{3}", "{4}"})
        EXPECT_NE(Manager()->GetStringByKey("maintenance").find(placeholder), std::string::npos) << placeholder;
    for (const char* placeholder : {"{0}", "{1}", "{2}"})
        EXPECT_NE(Manager()->GetStringByKey("parents_gate").find(placeholder), std::string::npos) << placeholder;
    // The parental gate asks for colours by name: three names a child can tell apart.
    const std::set<std::string> colours = {Manager()->GetStringByKey("yellow"), Manager()->GetStringByKey("green"),
                                           Manager()->GetStringByKey("blue")};
    // The set merges equal names, so two colours sharing a word would give 2.
    EXPECT_EQ(colours.size(), 3u);
}

// Chinese is tested through ChineseSimplified; the plain Chinese value maps to the same bundle in
// GetAssetBundleNameByLanguage.
const BundleCase BUNDLE_CASES[] = {
    {"English", ESystemLanguage::English, "english"},    {"Korean", ESystemLanguage::Korean, "korean"},
    {"Japanese", ESystemLanguage::Japanese, "japanese"}, {"Chinese", ESystemLanguage::ChineseSimplified, "chinese"},
    {"Spanish", ESystemLanguage::Spanish, "spanish"},    {"Indonesian", ESystemLanguage::Indonesian, "indonesian"},
};
INSTANTIATE_TEST_SUITE_P(Cases, ShippedBundleTest, ::testing::ValuesIn(BUNDLE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks both directions: a missing bundle and a stray entry in the folder each fail.
TEST_F(LocalizeTest, PackagedFolderHoldsExactlyTheSixLanguageBundles) {
    // Directory order is unspecified, so the names are gathered in a set before they are compared.
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(fs::path(HOSPITAL_ASSETS_DIR) / "bundles")) {
        const std::string name = entry.path().filename().string();
        found.insert(name);
        auto bundle = Engine::AssetBundle::Load(entry.path().string());
        ASSERT_NE(bundle, nullptr) << name;
        EXPECT_EQ(bundle->name(), name) << "the store and the packaged folder find a bundle by its name";
    }
    EXPECT_EQ(found, (std::set<std::string>{"english", "korean", "japanese", "chinese", "spanish", "indonesian"}));
}

// Built-in texts are looked up by the raw language number, without the mapping that bundles have.
// Chinese and ChineseSimplified therefore each need their own block: seven languages here for six
// bundles.
TEST_F(LocalizeTest, BuiltInTextsHaveEveryKeyForEveryShippedLanguage) {
    auto asset = Engine::Resources::Load<Engine::DataAsset>(LocalizeResourceManager::DEFAULT_TEXT_PATH);
    ASSERT_NE(asset, nullptr);
    auto texts = DefaultText::FromAsset(*asset);
    ASSERT_TRUE(texts);
    for (ESystemLanguage language :
         {ESystemLanguage::English, ESystemLanguage::Korean, ESystemLanguage::Japanese, ESystemLanguage::Chinese,
          ESystemLanguage::ChineseSimplified, ESystemLanguage::Spanish, ESystemLanguage::Indonesian}) {
        // Searches the blocks directly, because GetDefaultStringByKey would cover a missing key
        // with its English text.
        const auto* block = texts->FindBlock(static_cast<int>(language));
        ASSERT_NE(block, nullptr) << Engine::Device::LanguageName(language);
        for (const char* key : DEFAULT_TEXT_KEYS) {
            const auto* entry = block->Find(key);
            ASSERT_NE(entry, nullptr) << Engine::Device::LanguageName(language) << " " << key;
            EXPECT_FALSE(entry->value.empty());
        }
    }
    SetLanguage(ESystemLanguage::Korean);
    // No bundle is loaded here: the built-in texts must work without one and follow the device
    // language.
    EXPECT_EQ(Manager()->GetDefaultStringByKey("confirm"), "확인");
}

}  // namespace
