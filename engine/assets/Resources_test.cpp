/*
 * Drives Resources against a folder of test assets: which paths load, what is cached, how a type
 * plugged in by the fixture finds files and falls back, what a folder walk returns, and where
 * symlinks may lead. The fixture's type reads the same .txt files as texts do, so results by type
 * can be told apart. The last test builds its own folder under the temp directory, since it needs
 * links that lead outside the root.
 */
#include "engine/assets/Resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetsTest.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/FrameLoop.h"

namespace Engine::AssetsTesting {
namespace {

namespace fs = std::filesystem;

// Stands in for another module's kind: a sound with a length.
struct FakeClip {
    std::string name;
    // Byte count of the file when loaded from one, so "hello there" gives 11; 2.5 marks a clip
    // made by the fallback, as no byte count has a fraction.
    float seconds = 0;
};

class ResourcesTest : public AssetsTest {
protected:
    void SetUp() override {
        AssetsTest::SetUp();
        // Registrations outlast a test, so each SetUp replaces the loader and, by its key, the
        // fallback instead of adding another.
        Resources::RegisterLoader<FakeClip>("audio", ".txt", [](const ResourceData& d) {
            return std::make_shared<FakeClip>(FakeClip{d.path, static_cast<float>(d.bytes.size())});
        });
        // A listed name without a file becomes a generated clip of that length.
        Resources::RegisterFallback<FakeClip>("manifest", [](const std::string& path) -> std::shared_ptr<FakeClip> {
            if (path == "Sound/listed") return std::make_shared<FakeClip>(FakeClip{path, 2.5f});
            return nullptr;
        });
    }
};

struct Lookup {
    const char* name;
    std::string path;
    const char* text;  // null: nothing
    friend void PrintTo(const Lookup& c, std::ostream* os) { *os << c.name; }
};

TEST_F(ResourcesTest, TextsByPathWithoutExtension) {
    // Several of the refused paths spell out another way to Texts/hello, so null shows that the
    // form of the path is turned down, not that the file is missing. The path with its extension
    // fails because a load adds the loader's extension to it once more.
    const Lookup cases[] = {
        {"present", "Texts/hello", "hello there"},
        {"in a subfolder", "Texts/sub/bye", "bye"},
        {"missing", "Texts/nope", nullptr},
        {"with its extension", "Texts/hello.txt", nullptr},
        {"a folder", "Texts/sub", nullptr},
        {"climbing out", "../assets/Texts/hello", nullptr},
        {"absolute", HOSPITAL_ASSETS_TESTDATA "/assets/Texts/hello", nullptr},
        {"dot segment", "Texts/./hello", nullptr},
        {"empty", "", nullptr},
        {"backslash", "Texts\\hello", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = Resources::Load<TextAsset>(c.path);
        if (c.text) {
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->text, c.text);
        } else {
            EXPECT_EQ(t, nullptr);
        }
    }
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/hello")->name, "hello");
}

TEST_F(ResourcesTest, LoadedResourcesAreCachedByKindAndPath) {
    auto a = Resources::Load<TextAsset>("Texts/hello");
    // Equal pointers, not just equal texts: the second load must return the cached object.
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/hello"), a);
    auto clip = Resources::Load<FakeClip>("Texts/hello");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->seconds, 11) << "the same file read by another kind's loader";
    EXPECT_EQ(Resources::PathOf(a.get()), "Texts/hello");
}

TEST_F(ResourcesTest, APluggedInKindLoadsFilesAndFallsBackToItsMaker) {
    EXPECT_EQ(Resources::Load<FakeClip>("Texts/sub/bye")->seconds, 3);
    auto listed = Resources::Load<FakeClip>("Sound/listed");
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->seconds, 2.5f);
    EXPECT_EQ(Resources::Load<FakeClip>("Sound/unlisted"), nullptr);
    EXPECT_EQ(Resources::KindOf<FakeClip>(), "audio");
}

TEST_F(ResourcesTest, LoadAllWalksAFolderAndItsSubfolders) {
    std::vector<std::string> texts;
    for (const auto& t : Resources::LoadAll<TextAsset>("Texts")) texts.push_back(t->text);
    // Results come sorted by path: Texts/hello, then Texts/sub/bye, then Texts/sub/notes.
    EXPECT_EQ(texts, (std::vector<std::string>{"hello there", "bye", "not json"}));
    EXPECT_TRUE(Resources::LoadAll<TextAsset>("Nowhere").empty());
    EXPECT_TRUE(Resources::LoadAll<TextAsset>("..").empty());
}

TEST_F(ResourcesTest, DataAssetsAndPrefabsAreBuiltInKinds) {
    auto table = Resources::Load<DataAsset>("Data/table");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->data["rows"][0]["clip"], "Sound/click");
    EXPECT_EQ(Resources::Load<DataAsset>("Texts/sub/notes"), nullptr) << "not JSON";
    auto popup = Resources::Load<Prefab>("Prefabs/popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->name(), "Popup");
    EXPECT_EQ(Resources::Load<Prefab>("Prefabs/loop"), nullptr);
    // A fault in a file gives null to the caller and its reason to the log, with file and object
    // path in front.
    EXPECT_TRUE(Logged("Prefabs/loop.prefab.json: Loop: prefab 'Prefabs/loop' includes itself"));
}

TEST_F(ResourcesTest, SymlinksAreFollowedOnlyInsideTheAssetsFolder) {
    // The process id keeps runs side by side apart; the folder is cleared first because a failed
    // ASSERT leaves before the cleanup at the end.
    const fs::path base = fs::path(::testing::TempDir()) / ("links-" + std::to_string(getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "assets" / "Texts");
    fs::create_directories(base / "outside");
    std::ofstream(base / "outside" / "secret.txt") << "secret";
    std::ofstream(base / "assets" / "Texts" / "real.txt") << "real";
    fs::create_symlink(base / "outside" / "secret.txt", base / "assets" / "Texts" / "leak.txt");
    fs::create_symlink(base / "outside", base / "assets" / "Out");
    // A sibling whose name starts like the assets folder's is outside it too.
    fs::create_directories(base / "assets-old");
    std::ofstream(base / "assets-old" / "old.txt") << "old";
    fs::create_symlink(base / "assets-old" / "old.txt", base / "assets" / "Texts" / "old.txt");
    // A relative link target counts from the link's own folder, so this one stays inside.
    fs::create_symlink("real.txt", base / "assets" / "Texts" / "alias.txt");
    ResetEngine();
    InstallAssets((base / "assets").string());
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/leak"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("Out/secret"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/old"), nullptr);
    EXPECT_TRUE(Resources::LoadAll<TextAsset>("Out").empty());
    ASSERT_NE(Resources::Load<TextAsset>("Texts/alias"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/alias")->text, "real");
    std::vector<std::string> all;
    for (const auto& t : Resources::LoadAll<TextAsset>("")) all.push_back(t->text);
    // These are Texts/alias and Texts/real; leak and old lead outside and are left out, and the
    // linked folder Out adds nothing.
    EXPECT_EQ(all, (std::vector<std::string>{"real", "real"}));
    fs::remove_all(base);
}

}  // namespace
}  // namespace Engine::AssetsTesting
