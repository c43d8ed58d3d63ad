// What the shipped scenes and prefabs show and play exists: every picture they name is a picture
// or a look, every clip a recording or a listed clip with a sound, every skeleton region a look,
// and the loading flip-books turn over frames of their own.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/GameRun.h"
#include "engine/assets/AssetChecker.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/LookPainter.h"
#include "engine/content/SkeletonResources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/Image.h"
#include "hub/sticker_book/StickerResourceData.h"
#include "modules/core/CustomUIButton.h"
#include "modules/screen_effect/LoadingFlipBook.h"
#include "modules/screen_effect/LoadingProgress.h"
#include "modules/screen_effect/LoadingSprite.h"
#include "modules/screen_effect/LoadingSpriteNoBG.h"
#include "modules/screen_effect/ScreenEffectManager.h"
#include "modules/sound/SoundSourceData.h"
#include "shell/popup/PopupExtension.h"
#include "shell/scenes/HomeScene.h"
#include "shell/scenes/SplashScene.h"

namespace App::Testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each test begins with the game started at the "0.Logo" scene, so resources load and managers
// exist as in a run. If the start fails, the ASSERT in SetUp makes googletest skip the test body.
class ShippedAssets : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        ASSERT_TRUE(Start("0.Logo", false));
    }
};

// Every scene and prefab file under assets/, as JSON (comments allowed, as the loader reads them).
std::vector<std::pair<std::string, json>> SceneAndPrefabFiles() {
    std::vector<std::pair<std::string, json>> files;
    for (const auto& entry : fs::recursive_directory_iterator(HOSPITAL_ASSETS_DIR)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".scene.json") && !name.ends_with(".prefab.json")) continue;
        auto text = Engine::ReadWholeFile(entry.path().string());
        // The arguments after the text are no callback, no exceptions, and comments ignored. A
        // file that can't be read becomes empty text, which parses to a discarded value instead of
        // throwing; the first test asserts on that and names the file.
        files.emplace_back(entry.path().lexically_relative(HOSPITAL_ASSETS_DIR).string(),
                           json::parse(text.value_or(""), nullptr, false, true));
    }
    return files;
}

// Visits a value before its children, and for objects passes the member values without their keys.
// {"a": [1, {"b": 2}]} makes five visits: the object, the array, 1, the inner object and 2.
// Visitors therefore test the shape of what they are given.
void EachValue(const json& value, const std::function<void(const json&)>& visit) {
    visit(value);
    if (value.is_structured())
        for (const json& child : value) EachValue(child, visit);
}

// A recording passes without a look at its samples; only a generated clip can be found silent, by
// its declared tone.
bool Audible(const Engine::AudioClip& clip) {
    return !clip.isGenerated() || clip.generatedTone() != Engine::EGeneratedTone::Silence;
}

// Each "resource" string is tried as one type after another, and the first type that loads decides
// which check applies. A path that loads as none of them is a failure, so a new kind of resource
// needs its own branch here.
TEST_F(ShippedAssets, EveryPictureAndClipAScenesOrPrefabNamesIsThere) {
    // The loader itself refuses a resource that is neither on disk nor declared.
    const Engine::AssetCheckReport report = Engine::CheckAssets(HOSPITAL_ASSETS_DIR);
    // ADD_FAILURE does not stop the test, so all faults are listed in one run.
    for (const std::string& fault : report.faults) ADD_FAILURE() << fault;
    // Without this, a wrong or empty assets directory would pass with nothing checked.
    EXPECT_GT(report.scenes, 0);

    int pictures = 0, clips = 0;
    for (const auto& [file, root] : SceneAndPrefabFiles()) {
        ASSERT_FALSE(root.is_discarded()) << file;
        EachValue(root, [&](const json& v) {
            // The return leaves only this value; EachValue still goes on to its children.
            if (!v.is_object() || !v.contains("resource") || !v["resource"].is_string()) return;
            const std::string path = v["resource"];
            if (auto sprite = Engine::Resources::Load<Engine::Sprite>(path)) {
                ++pictures;
                // Either form will do: a texture with pixels, or a placeholder that stands as a
                // look.
                EXPECT_TRUE(sprite->texture() || sprite->placeholder()) << file << ": " << path;
            } else if (auto clip = Engine::Resources::Load<Engine::AudioClip>(path)) {
                ++clips;
                EXPECT_TRUE(Audible(*clip)) << file << ": " << path << " is silent";
            } else if (auto table = Engine::Resources::Load<Tovix::Module::Sound::SoundSourceData>(path)) {
                // A row may hold several clips and each is checked, including null entries, which
                // fail the test for `rowClip`. The key in the message tells which row is wrong.
                for (const auto& row : table->soundSourceList)
                    for (const auto& rowClip : row->clips) {
                        ++clips;
                        EXPECT_TRUE(rowClip && Audible(*rowClip))
                            << file << ": " << path << ": " << row->key << " is silent";
                    }
            } else if (Engine::Resources::Load<Engine::Prefab>(path) ||
                       Engine::Resources::Load<Engine::Material>(path)) {
                // Templates and looks: what they name is checked in their own files.
            } else if (auto catalogue =
                           Engine::Resources::Load<Tovix::Module::StickerBook::Scripts::StickerResourceData>(path)) {
                for (const auto& info : catalogue->datas) {
                    // Gathers the three single looks and however many big ones there are, so that
                    // one loop checks them all. A missing sprite is null here and fails through
                    // `look &&`.
                    std::vector<std::shared_ptr<Engine::Sprite>> looks = {info.basic, info.used, info.empty};
                    looks.insert(looks.end(), info.bigs.begin(), info.bigs.end());
                    for (const auto& look : looks) {
                        ++pictures;
                        EXPECT_TRUE(look && (look->texture() || look->placeholder())) << path << ": " << info.name;
                    }
                }
            } else if (Engine::Resources::Load<Engine::SkeletonData>(path) ||
                       Engine::Resources::Load<Engine::RenderTexture>(path)) {
                // A skeleton (its regions are checked below) or a camera's target.
            } else {
                ADD_FAILURE() << file << ": " << path
                              << " is neither a picture, a look, a clip, a template, a material, a sound table, a "
                                 "sticker catalogue, a skeleton nor a camera target";
            }
        });
    }
    // The counts show that the sprite and clip branches were really reached; otherwise a renamed
    // key would let the test pass without checking a thing.
    EXPECT_GT(pictures, 0);
    EXPECT_GT(clips, 0);
}

TEST_F(ShippedAssets, EveryRegionOfTheSkeletonsTheyShowHasALook) {
    // A set, so a skeleton named by many files is checked once. It starts with the home's
    // skeleton, whose path is a constant in code and so may not turn up in the files.
    std::set<std::string> skeletons = {Tovix::Module::CommonScene::HomeScene::HOME_SKELETON_PATH};
    for (const auto& [file, root] : SceneAndPrefabFiles())
        EachValue(root, [&](const json& v) {
            // Skeletons are named in two ways: directly under "skeletonDataAsset", or as a
            // "resource". The second key is shared with other kinds, so it counts only when the
            // path loads as skeleton data.
            if (v.is_object() && v.contains("skeletonDataAsset") && v["skeletonDataAsset"].is_string())
                skeletons.insert(v["skeletonDataAsset"].get<std::string>());
            // Skeleton data a component swaps in.
            if (v.is_object() && v.contains("resource") && v["resource"].is_string() &&
                Engine::Resources::Load<Engine::SkeletonData>(v["resource"].get<std::string>()))
                skeletons.insert(v["resource"].get<std::string>());
        });
    for (const std::string& path : skeletons) {
        SCOPED_TRACE(path);
        auto data = Engine::Resources::Load<Engine::SkeletonData>(path);
        // Fatal, because the loops below read through `data`. The trace above adds the path to
        // this and the later messages.
        ASSERT_TRUE(data);
        int regions = 0;
        for (const auto& skin : data->skins)
            for (const auto& slot : skin->attachments)
                for (const auto& [key, attachment] : slot) {
                    // Other attachment types are passed over and not counted, so the final check
                    // asks for at least one real region in each skeleton.
                    if (attachment.type != Engine::EAttachmentType::Region) continue;
                    ++regions;
                    EXPECT_TRUE(Engine::FindRegionPicture(attachment.regionName)) << attachment.regionName;
                }
        EXPECT_GT(regions, 0);
    }
}

struct NamedCase {
    const char* name;
    const char* path;
    bool glyph;  // drawn as a glyph a child recognises
    // googletest finds this by argument lookup and prints a case by its name instead of its raw
    // bytes.
    friend void PrintTo(const NamedCase& c, std::ostream* os) { *os << c.name; }
};

TEST_F(ShippedAssets, ThePicturesAndClipsTheGameNamesInCodeAreThere) {
    using Tovix::Module::CommonScene::HomeScene;
    using Tovix::Module::CommonScene::SplashScene;
    using Tovix::Module::Popup::PopupExtension;
    const NamedCase pictures[] = {
        {"the home's sky", HomeScene::HOME_BACK_PATH, false},
        {"the home's play button", HomeScene::BUTTON_START_PATH, false},
        {"the splash", SplashScene::SPLASH_SPRITE_PATH, true},
        {"no connection", PopupExtension::_wifiIconPath, true},
        {"a warning", PopupExtension::_warningCircleIconPath, true},
        {"a star to give", PopupExtension::_starEmptyIconPath, true},
        {"a star given", PopupExtension::_starColorIconPath, true},
        {"the quit character", PopupExtension::_quitPemoIconPath, true},
        {"like", PopupExtension::_settingLikeIconPath, true},
        {"privacy", PopupExtension::_settingPrivacyIconPath, true},
        {"the kids lock's yellow", PopupExtension::_kidslockCircleYellowIconPath, false},
        {"the kids lock's green", PopupExtension::_kidslockCircleGreenIconPath, false},
        {"the kids lock's blue", PopupExtension::_kidslockCircleBlueIconPath, false},
    };
    for (const NamedCase& c : pictures) {
        SCOPED_TRACE(c.name);
        auto sprite = Engine::Resources::Load<Engine::Sprite>(c.path);
        ASSERT_TRUE(sprite);
        // A glyph look is its painted pixels; a box has none of its own.
        EXPECT_EQ(sprite->texture() != nullptr, c.glyph);
    }
    auto click = Engine::Resources::Load<Engine::AudioClip>(Tovix::Module::Core::CustomUIButton::CLICK_SOUND_PATH);
    ASSERT_TRUE(click) << "buttons click";
    // Stricter than Audible: a recording passes, but a generated sound must be the click itself,
    // so a different tone fails even though it can be heard.
    EXPECT_TRUE(!click->isGenerated() || click->generatedTone() == Engine::EGeneratedTone::Click);
}

TEST_F(ShippedAssets, TheGlyphsOfTheFiguresTableAreAllInTheFonts) {
    auto text = Engine::ReadWholeFile(std::string(HOSPITAL_ASSETS_DIR) + "/looks/figures.json");
    ASSERT_TRUE(text);
    // Parsed without exceptions, so bad JSON gives a discarded value, which the is_object check
    // then catches.
    const json table = json::parse(*text, nullptr, false, true);
    ASSERT_TRUE(table.is_object());
    int glyphs = 0;
    EachValue(table, [&](const json& v) {
        if (!v.is_object() || !v.contains("glyph")) return;
        ++glyphs;
        EXPECT_TRUE(Engine::LookPainter::GlyphAvailable(v["glyph"])) << v.dump();
    });
    // A floor rather than an exact count: figures can be added freely, while a table whose entries
    // lost their "glyph" key is noticed.
    EXPECT_GT(glyphs, 50);
    // Figures a child must tell apart look different, and every ailment's patients are figures.
    for (const char* group : {"doctors", "patients", "tools", "stickers"}) {
        // The set is new for each group, so a glyph may be shared between two groups, such as
        // doctors and patients, but not within one. insert() reports false in `second` for a
        // repeat. The table is const and operator[] adds nothing to it, so all four groups must be
        // there.
        std::set<std::string> seen;
        for (const auto& [name, look] : table[group].items())
            EXPECT_TRUE(seen.insert(look["glyph"].get<std::string>()).second) << group << ": " << name;
    }
    for (const auto& [name, ailment] : table["ailments"].items()) {
        // Each ailment lists exactly two patients, and each must be a key of the "patients" group,
        // so renaming a patient there means renaming it here too.
        ASSERT_EQ(ailment["patients"].size(), 2u) << name;
        for (const json& patient : ailment["patients"])
            EXPECT_TRUE(table["patients"].contains(patient.get<std::string>())) << name << ": " << patient;
    }
}

TEST_F(ShippedAssets, NoLookShowsItsPicturesNameToAPlayer) {
    // Not recursive: scenes are taken from this directory itself, not from folders below it.
    for (const auto& entry : fs::directory_iterator(std::string(HOSPITAL_ASSETS_DIR) + "/Scenes")) {
        const std::string file = entry.path().filename().string();
        if (!file.ends_with(".scene.json")) continue;
        // Cuts the 11 characters of the suffix: "0.Logo.scene.json" has 17, which leaves "0.Logo",
        // the name the scene is loaded by.
        const std::string scene = file.substr(0, file.size() - std::string(".scene.json").size());
        SCOPED_TRACE(scene);
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow(scene));
        // Lets the scene run for a second, so that sprites set during its first frames are
        // examined as well as those in the file.
        StepSeconds(1);
        // A box keeps a label of its own (a button's word); its picture's name is for debug runs.
        auto check = [&](const std::shared_ptr<Engine::Sprite>& sprite, const Engine::GameObject* go) {
            // Only placeholders have a label to compare; a null sprite or one without a
            // placeholder has nothing to check.
            if (sprite && sprite->placeholder()) {
                EXPECT_NE(sprite->placeholder()->label, sprite->name) << go->name();
            }
        };
        // The persistent scene is looked at after each load too, since objects kept there are
        // shown together with the scene just loaded.
        for (Engine::Scene* shown :
             {Engine::SceneManager::GetActiveScene(), Engine::SceneManager::GetPersistentScene()}) {
            if (!shown) continue;
            for (Engine::GameObject* root : shown->GetRootGameObjects()) {
                for (auto* image : root->GetComponentsInChildren<Engine::Image>(true))
                    check(image->sprite, image->gameObject());
                for (auto* renderer : root->GetComponentsInChildren<Engine::SpriteRenderer>(true))
                    check(renderer->sprite, renderer->gameObject());
            }
        }
    }
}

TEST_F(ShippedAssets, TheLoadingFlipBooksTurnOverFramesOfTheirOwn) {
    namespace Effect = Tovix::Module::ScreenEffect;
    Effect::ScreenEffectManager* manager = Effect::ScreenEffectManager::Instance();
    Effect::ScreenExtension* effects = manager->Extension.Get();
    ASSERT_TRUE(effects);
    // `overlay` is a function so that the pointer is read after show() has run, not when the table
    // is built. The lambdas refer to locals of this test, so a Book must not outlive it.
    struct Book {
        const char* name;
        std::function<void()> show;
        std::function<Effect::LoadingFlipBook*()> overlay;
    } books[] = {
        {"progress", [&] { effects->ShowLoadingProgress(true, 10, 0.05f); },
         [&] { return manager->LoadingProgress(); }},
        {"picture", [&] { effects->ShowLoadingSprite(10, true); }, [&] { return manager->LoadingSprite(); }},
        {"without background", [&] { effects->ShowLoadingSpriteNoBG(10, false); },
         [&] { return manager->LoadingSpriteNoBG(); }},
    };
    for (const Book& book : books) {
        SCOPED_TRACE(book.name);
        book.show();
        Effect::LoadingFlipBook* overlay = book.overlay();
        ASSERT_TRUE(overlay);
        // Fewer than two frames could not turn over at all; saying so here gives a clearer failure
        // than the count of textures at the end.
        ASSERT_GE(overlay->animationSprites.size(), 2u);
        std::set<const Engine::Texture*> shown;
        // Six steps of 0.1 seconds sample 0.6 seconds of animation. The set keeps one entry per
        // texture, so a frame seen twice counts once.
        for (int tick = 0; tick < 6; ++tick) {
            StepSeconds(0.1);
            const Engine::Image* image = overlay->animationImage.Get();
            ASSERT_TRUE(image && image->sprite);
            shown.insert(image->sprite->texture().get());
        }
        // Frames without a texture all collapse into one null entry, which is dropped so that only
        // pictures count. Samples A, A, null, B, B, C leave three and pass; A, A, null, B, B, B
        // leave two and fail.
        shown.erase(nullptr);
        EXPECT_GE(shown.size(), 3u) << "frames that are pictures, each its own";
    }
}

}  // namespace
}  // namespace App::Testing
