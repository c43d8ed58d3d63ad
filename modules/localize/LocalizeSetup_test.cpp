/*
 * Checks that the two setup components change their neighbours when their object first wakes.
 * Objects are mostly built inactive, given their key or picture name, and only then activated,
 * because the components read those fields on waking. The shared fixture loads the packaged
 * English bundle and its string table up front. A test that switches the device language
 * afterwards therefore changes only the font choice, while the strings and pictures stay English.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/SceneFiles.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObjects.h"
#include "modules/localize/LocalizeResourceManager.h"
#include "modules/localize/LocalizeSetupSprite.h"
#include "modules/localize/LocalizeSetupText.h"
#include "modules/localize/LocalizeTest.h"

namespace {

using namespace Tovix::Module::Localize;
using Engine::ESystemLanguage;
using Engine::GameObject;
using Testing::LocalizeTest;

// The fixture's English bundle with its string table read, under a canvas.
class LocalizeSetupTest : public LocalizeTest {
protected:
    // The order matters: the assets folder must be set before the bundle is loaded, and the bundle
    // must be there before the table is read, since reading without one does nothing.
    void SetUp() override {
        LocalizeTest::SetUp();
        UseAssets(FixtureAssets());
        Engine::Device::SetDebugBuild(true);
        ASSERT_TRUE(Manager()->LoadStreamingAssetDefault());
        Manager()->LoadTextDataFromBundle("mirafu_text");
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
    }
    // A sleeping label: its components are there, its creation steps have not run.
    Engine::Text* SleepingLabel(const std::string& key, const std::string& font) {
        GameObject* go = Engine::CreateUIObject("Label", canvas->transform());
        // Switched off before the setup component is added, so that it wakes only after its key is
        // set.
        go->SetActive(false);
        auto* text = go->AddComponent<Engine::Text>();
        text->text = "placeholder";
        text->font = font;
        go->AddComponent<LocalizeSetupText>()->key = key;
        return text;
    }
    GameObject* canvas = nullptr;
};

TEST_F(LocalizeSetupTest, TextIsSetWhenItsObjectComesAlive) {
    // The table writes this entry with a backslash and an n; the label must show a real line
    // break.
    Engine::Text* text = SleepingLabel("two_lines", "mirafuBold");
    EXPECT_EQ(text->text, "placeholder");
    text->gameObject()->SetActive(true);
    EXPECT_EQ(text->text, "first\nsecond");
    text->text = "changed";
    // Switching off and on again does not repeat the setup, so text set by other code after the
    // first waking survives.
    text->gameObject()->SetActive(false);
    text->gameObject()->SetActive(true);
    EXPECT_EQ(text->text, "changed") << "only the first time it comes alive";
}

// Built on the plain LocalizeTest fixture, because LocalizeSetupTest has already read a table by
// the time its tests start.
TEST_F(LocalizeTest, AScenesOwnTextStaysUntilAStringTableIsRead) {
    UseAssets(FixtureAssets());
    Engine::Device::SetDebugBuild(true);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    // The order of the cases counts: once read, the table stays with the manager, so the case
    // without a table has to come first.
    struct Case {
        const char* name;
        const char* key;
        bool tableRead;
        const char* shown;
    } cases[] = {
        {"a scene started on its own", "title", false, "Before you start"},
        {"the key of a read table", "title", true, "Hospital"},
        {"a key the read table lacks", "missing", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs for the second case only; the third finds the table already there.
        if (c.tableRead && !Manager()->HasStringTable()) {
            ASSERT_TRUE(Manager()->LoadStreamingAssetDefault());
            Manager()->LoadTextDataFromBundle("mirafu_text");
            ASSERT_TRUE(Manager()->HasStringTable());
        }
        GameObject* go = Engine::CreateUIObject("Label", canvas->transform());
        go->SetActive(false);
        auto* text = go->AddComponent<Engine::Text>();
        text->text = "Before you start";
        go->AddComponent<LocalizeSetupText>()->key = c.key;
        go->SetActive(true);
        // A missing key yields an empty string that replaces the scene's own text, unlike a
        // missing table, which leaves that text alone.
        EXPECT_EQ(text->text, c.shown);
    }
}

TEST_F(LocalizeSetupTest, WithoutATextNothingHappens) {
    GameObject* go = GameObject::Create("Bare");
    go->AddComponent<LocalizeSetupText>()->key = "title";
    EXPECT_EQ(go->GetComponent<Engine::Text>(), nullptr);
    // The shortened word matches both "Error" and "error" in the log.
    EXPECT_FALSE(LoggedContaining("rror"));
}

struct FontCase {
    const char* name;
    ESystemLanguage language;
    std::string font;
    std::string expected;
    friend void PrintTo(const FontCase& c, std::ostream* os) { *os << c.name; }
};

class FontSwapTest : public LocalizeSetupTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(FontSwapTest, LanguagesOurFontsCannotWriteGetNotoSans) {
    const FontCase& c = GetParam();
    // The table was read in SetUp, so the label still says "Hospital" in every case and only the
    // font depends on this language.
    SetLanguage(c.language);
    Engine::Text* text = SleepingLabel("title", c.font);
    text->gameObject()->SetActive(true);
    EXPECT_EQ(text->font, c.expected);
    EXPECT_EQ(text->text, "Hospital");
}

// Korean, English and ChineseTraditional keep every font. For the other languages here, mirafuBold
// and mirafuBlack become the bold replacement, and other names, even an empty one, become the
// regular one. A name with NotoSans anywhere in it is kept, as MyNotoSansLight shows.
const FontCase FONT_CASES[] = {
    {"KoreanKeepsBold", ESystemLanguage::Korean, "mirafuBold", "mirafuBold"},
    {"KoreanKeepsOthers", ESystemLanguage::Korean, "Cafe24", "Cafe24"},
    {"EnglishKeepsBlack", ESystemLanguage::English, "mirafuBlack", "mirafuBlack"},
    {"ChineseTraditionalKeeps", ESystemLanguage::ChineseTraditional, "mirafuBold", "mirafuBold"},
    {"JapaneseBold", ESystemLanguage::Japanese, "mirafuBold", "NotoSans-Bold"},
    {"JapaneseBlack", ESystemLanguage::Japanese, "mirafuBlack", "NotoSans-Bold"},
    {"JapaneseOther", ESystemLanguage::Japanese, "Cafe24", "NotoSans-Regular"},
    {"JapaneseUnnamed", ESystemLanguage::Japanese, "", "NotoSans-Regular"},
    {"JapaneseKeepsNotoSansBold", ESystemLanguage::Japanese, "NotoSans-Bold", "NotoSans-Bold"},
    {"JapaneseKeepsNotoSansRegular", ESystemLanguage::Japanese, "NotoSans-Regular", "NotoSans-Regular"},
    {"JapaneseKeepsAnyNotoSans", ESystemLanguage::Japanese, "MyNotoSansLight", "MyNotoSansLight"},
    {"SpanishBold", ESystemLanguage::Spanish, "mirafuBold", "NotoSans-Bold"},
    {"IndonesianOther", ESystemLanguage::Indonesian, "Cafe24", "NotoSans-Regular"},
    {"ChineseBlack", ESystemLanguage::Chinese, "mirafuBlack", "NotoSans-Bold"},
    {"ChineseSimplifiedOther", ESystemLanguage::ChineseSimplified, "mirafuRegular", "NotoSans-Regular"},
};
INSTANTIATE_TEST_SUITE_P(Cases, FontSwapTest, ::testing::ValuesIn(FONT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizeSetupTest, ReplacementFontsAreTakenOnceAndKept) {
    SetLanguage(ESystemLanguage::Japanese);
    const auto first = Manager()->SetTextFont("mirafuBold");
    EXPECT_EQ(first, std::optional<std::string>("NotoSans-Bold"));
    EXPECT_EQ(Manager()->SetTextFont("mirafuBlack"), first);
    // No value means "keep the font you have", so callers must test the result before using it, as
    // LocalizeSetupText does.
    EXPECT_EQ(Manager()->SetTextFont("NotoSans-Bold"), std::nullopt);
}

TEST_F(LocalizeSetupTest, SpriteRendererShowsTheBundlePicture) {
    GameObject* go = GameObject::Create("Sign");
    go->SetActive(false);
    auto* renderer = go->AddComponent<Engine::SpriteRenderer>();
    go->AddComponent<LocalizeSetupSprite>()->imgName = "logo";
    // Still empty here, which shows that the picture comes from the waking and not from adding the
    // component.
    EXPECT_EQ(renderer->sprite, nullptr);
    go->SetActive(true);
    ASSERT_NE(renderer->sprite, nullptr);
    // Textures are compared because GetSpriteByName makes a new sprite on each call, while the
    // texture beneath is the same shared object.
    EXPECT_EQ(renderer->sprite->texture(), Manager()->GetTextureByName("logo"));
}

TEST_F(LocalizeSetupTest, ImageShowsThePictureAtItsNativeSize) {
    GameObject* go = Engine::CreateUIObject("Title", canvas->transform());
    go->SetActive(false);
    auto* image = go->AddComponent<Engine::Image>();
    // A starting size far from the picture's own 8 by 4 makes the resize visible. The cast holds
    // because UI objects carry a RectTransform.
    static_cast<Engine::RectTransform*>(go->transform())->SetSizeDelta(Engine::Vector2(300, 200));
    go->AddComponent<LocalizeSetupSprite>()->imgName = "logo";
    go->SetActive(true);
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->texture(), Manager()->GetTextureByName("logo"));
    const Engine::Vector2 size = static_cast<Engine::RectTransform*>(go->transform())->sizeDelta();
    EXPECT_EQ(size.x, 8.0f);
    EXPECT_EQ(size.y, 4.0f);
}

TEST_F(LocalizeSetupTest, MissingPictureLeavesNoPictureAndTheImageItsSize) {
    GameObject* go = Engine::CreateUIObject("Title", canvas->transform());
    go->SetActive(false);
    auto* image = go->AddComponent<Engine::Image>();
    // Starts with a real picture, so the null afterwards shows that a missing name clears the old
    // sprite instead of leaving it in place.
    image->sprite = Manager()->GetSpriteByName("logo");
    static_cast<Engine::RectTransform*>(go->transform())->SetSizeDelta(Engine::Vector2(300, 200));
    go->AddComponent<LocalizeSetupSprite>()->imgName = "missing";
    go->SetActive(true);
    EXPECT_EQ(image->sprite, nullptr);
    // With no sprite to measure, the native-size step changes nothing and the width stays 300.
    EXPECT_EQ(static_cast<Engine::RectTransform*>(go->transform())->sizeDelta().x, 300.0f);
}

// Scene files name the components by their short names and set their fields.
TEST_F(LocalizeSetupTest, SceneFilesUseTheComponentsByName) {
    const std::string file = R"({"root": {"name": "Popup", "children": [
        {"name": "Label", "components": [
            {"type": "Text", "fields": {"text": "placeholder", "font": "mirafuBlack"}},
            {"type": "LocalizeSetupText", "fields": {"key": "two_lines"}}]},
        {"name": "Picture", "components": [
            {"type": "Image"},
            {"type": "LocalizeSetupSprite", "fields": {"imgName": "logo"}}]}]}})";
    // Set before the prefab is instantiated, because its objects wake during that call and choose
    // their font then.
    SetLanguage(ESystemLanguage::Spanish);
    Engine::CompiledFile compiled = Engine::SceneFiles::CompilePrefab(file, "popup.prefab.json");
    // The first compile error, if there is one, becomes the failure message.
    ASSERT_NE(compiled.plan, nullptr) << (compiled.errors.empty() ? "" : compiled.errors[0]);
    Engine::Prefab prefab("popup", compiled.plan);
    GameObject* popup = Engine::Instantiate(prefab, canvas->transform());
    ASSERT_NE(popup, nullptr);
    // Children are reached by index, so the label must stay first and the picture second in the
    // file above.
    auto* text = popup->transform()->GetChild(0)->gameObject()->GetComponent<Engine::Text>();
    auto* image = popup->transform()->GetChild(1)->gameObject()->GetComponent<Engine::Image>();
    EXPECT_EQ(text->text, "first\nsecond");
    // Spanish swaps mirafuBlack for the bold replacement, which shows that the font field from the
    // file was in place before the component woke.
    EXPECT_EQ(text->font, "NotoSans-Bold");
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->rect().width, 8.0f);
}

}  // namespace
