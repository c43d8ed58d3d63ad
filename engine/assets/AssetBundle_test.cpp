/*
 * Checks bundles through real files: a folder and the archive packed from it must answer alike,
 * and damaged bundles must give null and log the expected reason. The fixture adds a texture
 * loader and a temporary directory for each test. The refusal test runs a table whose cases each
 * build their own damaged bundle there and return the path to load.
 */
#include "engine/assets/AssetBundle.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/assets/AssetsTest.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/TextAsset.h"

namespace Engine::AssetsTesting {
namespace {

namespace fs = std::filesystem;

// Gives the texture kind a loader that needs no real picture, as it just records how many bytes it
// was handed.
struct FakeTexture {
    size_t bytes = 0;
};

class AssetBundleTest : public AssetsTest {
protected:
    void SetUp() override {
        AssetsTest::SetUp();
        Resources::RegisterLoader<FakeTexture>("texture", ".png", [](const ResourceData& d) {
            return std::make_shared<FakeTexture>(FakeTexture{d.bytes.size()});
        });
        // The process id and test name keep tests running at once out of each other's files.
        _tmp = fs::path(::testing::TempDir()) / ("bundle-" + std::to_string(getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so files left by an earlier run could be here.
        fs::remove_all(_tmp);
        fs::create_directories(_tmp);
    }
    void TearDown() override {
        fs::remove_all(_tmp);
        AssetsTest::TearDown();
    }
    static std::string English() { return AssetsDir() + "/Bundles/english"; }
    fs::path _tmp;
};

TEST_F(AssetBundleTest, AFolderAndItsArchiveAnswerTheSameLookups) {
    std::string error;
    const std::string archive = (_tmp / "english.bundle").string();
    // Packed afresh from the same folder, so a difference between the two passes below comes from
    // the bundle code and not from stale data.
    ASSERT_TRUE(AssetBundle::WriteArchive(English(), archive, error)) << error;
    for (const std::string& path : {English(), archive}) {
        SCOPED_TRACE(path);
        auto bundle = AssetBundle::Load(path);
        ASSERT_NE(bundle, nullptr);
        EXPECT_EQ(bundle->name(), "english");
        auto gate = bundle->LoadAsset<TextAsset>("parents_gate");
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->text, "Ask a grown-up: {0} + {1} = {2}");
        // One name, two kinds.
        EXPECT_EQ(bundle->LoadAsset<TextAsset>("title")->text, "Hospital");
        EXPECT_EQ(bundle->LoadAsset<DataAsset>("title")->data["title"], "Hospital");
        EXPECT_EQ(bundle->LoadAsset<TextAsset>("absent"), nullptr);
        EXPECT_EQ(bundle->LoadAsset<FakeTexture>("title"), nullptr) << "no texture of that name";
        // The name exists as text, but the kind is part of the key, so asking for it as data finds
        // nothing.
        EXPECT_EQ(bundle->LoadAsset<DataAsset>("parents_gate"), nullptr);
        EXPECT_TRUE(bundle->Contains("title", "data"));
        EXPECT_FALSE(bundle->Contains("title", "texture"));
        // "title" has two entries but is listed once, and the names come sorted.
        EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"parents_gate", "title"}));
        // Compares pointers, so equal text in two separate objects would not pass.
        EXPECT_EQ(bundle->LoadAsset<TextAsset>("title"), bundle->LoadAsset<TextAsset>("title")) << "cached";
    }
}

struct BadBundle {
    const char* name;
    std::function<std::string(const fs::path& dir)> make;  // returns the path to load
    // Must match the logged reason from its first character but may stop early, which lets a case
    // leave out the JSON parser's own wording.
    const char* why;
    friend void PrintTo(const BadBundle& c, std::ostream* os) { *os << c.name; }
};

// Creates the parent folders, so a case can write into a directory that doesn't exist yet.
void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

TEST_F(AssetBundleTest, ABrokenBundleIsRefusedWithItsReason) {
    const BadBundle cases[] = {
        {"no index",
         [](const fs::path& d) {
             // The folder has to exist: without it Load would treat the path as an archive and log
             // "no such file" instead.
             fs::create_directories(d / "b");
             return (d / "b").string();
         },
         "no index.json"},
        {"index not JSON",
         [](const fs::path& d) {
             Write(d / "b" / "index.json", "{");
             return (d / "b").string();
         },
         "index.json is not valid JSON"},
        {"number out of range in the index",
         [](const fs::path& d) {
             // The number is too large for a double. It sits under a key the bundle never reads,
             // so this shows that the whole index has to parse.
             Write(d / "b" / "index.json", R"({"name": "b", "assets": [], "version": 1e999})");
             return (d / "b").string();
         },
         "index.json is not valid JSON (number overflow parsing '1e999')"},
        {"entry without a kind",
         [](const fs::path& d) {
             Write(d / "b" / "index.json", R"({"name": "b", "assets": [{"name": "x", "file": "x.txt"}]})");
             return (d / "b").string();
         },
         "assets[0]: needs \"name\", \"kind\" and \"file\" texts"},
        {"file outside the bundle",
         [](const fs::path& d) {
             // This file really exists, one level above the bundle, so the refusal comes from its
             // place and not from its absence.
             Write(d / "secret.txt", "s");
             Write(d / "b" / "index.json",
                   R"({"name": "b", "assets": [{"name": "x", "kind": "text", "file": "../secret.txt"}]})");
             return (d / "b").string();
         },
         "'../secret.txt' is missing or outside the bundle"},
        {"listed twice",
         [](const fs::path& d) {
             // The file must be there because its existence is checked before the duplicate is
             // noticed.
             Write(d / "b" / "x.txt", "x");
             Write(
                 d / "b" / "index.json",
                 R"({"name": "b", "assets": [{"name": "x", "kind": "text", "file": "x.txt"}, {"name": "x", "kind": "text", "file": "x.txt"}]})");
             return (d / "b").string();
         },
         "'x' is listed twice as text"},
        {"not an archive",
         [](const fs::path& d) {
             // At 11 bytes this is also shorter than the archive's 18-byte first line.
             Write(d / "b.bundle", "PK zip file");
             return (d / "b.bundle").string();
         },
         "not a bundle archive"},
        {"truncated archive",
         [](const fs::path& d) {
             std::string error;
             // WriteArchive doesn't create directories, so this one has to exist before it writes.
             fs::create_directories(d);
             AssetBundle::WriteArchive(English(), (d / "full.bundle").string(), error);
             std::ifstream in(d / "full.bundle", std::ios::binary);
             std::string bytes((std::istreambuf_iterator<char>(in)), {});
             // Cutting 5 bytes off the end leaves the header and index whole, so loading gets as
             // far as the range check, where the last asset no longer fits.
             Write(d / "cut.bundle", bytes.substr(0, bytes.size() - 5));
             return (d / "cut.bundle").string();
         },
         "'title' lies past the end of the file"},
        {"missing", [](const fs::path& d) { return (d / "nothing.bundle").string(); }, "no such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a message logged by an earlier case could satisfy the check below.
        ClearLogs();
        const std::string path = c.make(_tmp / c.name);
        EXPECT_EQ(AssetBundle::Load(path), nullptr);
        EXPECT_TRUE(LoggedContaining("Asset bundle '" + path + "' couldn't be loaded: " + c.why))
            << (logs().empty() ? "nothing logged" : logs().back().text);
    }
}

}  // namespace
}  // namespace Engine::AssetsTesting
