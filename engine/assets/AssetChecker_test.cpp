/*
 * Runs the asset checker over the shared test data and over a small folder written on the spot,
 * and compares the faults, the printed summary and the exit code with exact texts. RunChecker
 * catches what the checker prints. AssetFolderTest adds a private folder that is made before each
 * of its tests and removed after.
 */
#include "engine/assets/AssetChecker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetsTest.h"
#include "engine/core/Debug.h"

namespace Engine::AssetsTesting {
namespace {

// Adds nothing to AssetsTest, which registers the test types and installs the test data before
// each test; it gives these tests a suite name and AssetFolderTest a base.
class AssetCheckerTest : public AssetsTest {};

// RunAssetCheck writes to a FILE*, so a temporary file stands in for the console. It must be
// rewound before reading, because writing leaves the position at its end.
std::string RunChecker(const std::string& dir, int& exitCode) {
    std::FILE* out = std::tmpfile();
    exitCode = RunAssetCheck(dir, out);
    std::rewind(out);
    std::string text;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
    std::fclose(out);
    return text;
}

TEST_F(AssetCheckerTest, FindsEveryFaultyFileInTheTree) {
    const AssetCheckReport report = CheckAssets(AssetsDir());
    EXPECT_EQ(report.scenes, 3);
    EXPECT_EQ(report.prefabs, 2);
    // The order counts too: files come sorted by path, and within Broken.scene.json the bad value
    // of Third precedes the reference of First/Second, as references are resolved once the whole
    // file is read.
    EXPECT_EQ(report.faults,
              (std::vector<std::string>{
                  "Prefabs/loop.prefab.json: Loop: prefab 'Prefabs/loop' includes itself",
                  "Scenes/Broken.scene.json: Third: Mover.speed: expected a number, got the text \"fast\"",
                  "Scenes/Broken.scene.json: First/Second: Mover.target: reference 'First/Nobody' does "
                  "not resolve",
              }));
    int exitCode = 0;
    const std::string printed = RunChecker(AssetsDir(), exitCode);
    EXPECT_EQ(exitCode, 1);
    EXPECT_NE(printed.find("Prefabs/loop.prefab.json: Loop: prefab 'Prefabs/loop' includes itself\n"),
              std::string::npos);
    EXPECT_NE(printed.find("checked 3 scenes, 2 prefabs, 1 bundle and 2 other JSON files: 3 faults\n"),
              std::string::npos)
        << printed;
}

TEST_F(AssetCheckerTest, ACleanTreePasses) {
    // Starts at -1 so that a code that was not set can't pass for success.
    int exitCode = -1;
    const std::string printed = RunChecker(std::string(HOSPITAL_ASSETS_TESTDATA) + "/clean", exitCode);
    EXPECT_EQ(exitCode, 0) << printed;
    // No bundle or other JSON appears here, since kinds without files are left out, and the two
    // counts that remain are joined by "and".
    EXPECT_EQ(printed, "checked 1 scenes and 1 prefabs: 0 faults\n");
}

// A small assets folder written by the test: each file shows one road through the checker.
class AssetFolderTest : public AssetCheckerTest {
protected:
    void SetUp() override {
        AssetCheckerTest::SetUp();
        // The process id keeps test processes running side by side out of each other's folder; the
        // removal clears what an earlier process with the same id may have left.
        _dir = std::filesystem::path(::testing::TempDir()) / ("checker-" + std::to_string(getpid()));
        std::filesystem::remove_all(_dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(_dir);
        AssetCheckerTest::TearDown();
    }
    // An ofstream doesn't create folders, so they are made first. The temporary stream closes at
    // the end of its statement, so the text is on disk when the checker reads it.
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((_dir / relative).parent_path());
        std::ofstream(_dir / relative, std::ios::binary) << text;
    }
    std::filesystem::path _dir;
};

TEST_F(AssetFolderTest, EveryFileGoesToTheKindThatClaimsItAndEveryOtherJsonFileMustRead) {
    // Shows a check built on ErrorsLoggedBy. The kind stays in the process-wide list after the
    // test; a second run replaces it instead of adding another.
    AddAssetFileKind({"note", "notes", [](const std::string& f, const nlohmann::json*) { return f.ends_with(".note"); },
                      [](const std::string& f, const std::string& text) {
                          return text == "fine" ? std::vector<std::string>{}
                                                : ErrorsLoggedBy([&] { Debug::LogError(f + ": not fine"); });
                      }});
    Write("Scenes/Menu.scene.json", R"({"objects": [{"name": "Title"}]})");
    Write("Data/good.json", R"({"rows": [1, 2]})");
    // 1e999 is beyond the range of a double, and the 300 brackets of the next file pass the limit
    // of 256 levels.
    Write("Data/huge.json", R"({"x": 1e999})");
    Write("Data/deep.json", std::string(300, '[') + std::string(300, ']'));
    // The index lists t.txt, which is not written, so the bundle's loader has something to
    // complain about.
    Write("Bundles/english/index.json",
          R"({"name": "english", "assets": [{"name": "t", "kind": "text", "file": "t.txt"}]})");
    Write("a.note", "fine");
    Write("b.note", "muddy");
    Write("README.md", "# not read");

    int exitCode = 0;
    const std::string printed = RunChecker(_dir.string(), exitCode);

    EXPECT_EQ(exitCode, 1);
    // Uppercase sorts before lowercase, so b.note comes last. The two JSON files that fail to
    // parse still count among the 3 others, and README.md is not counted at all.
    EXPECT_EQ(printed, "Bundles/english/index.json: Asset bundle '" + _dir.string() +
                           "/Bundles/english/' couldn't be loaded: 't.txt' is missing or outside the bundle.\n"
                           "Data/deep.json: not valid JSON: nested deeper than 256 levels\n"
                           "Data/huge.json: not valid JSON: number overflow parsing '1e999'\n"
                           "b.note: not fine\n"
                           "checked 1 scenes, 0 prefabs, 1 bundle, 2 notes and 3 other JSON files: 4 faults\n");
    EXPECT_FALSE(LoggedContaining("not fine")) << "what a check logs stays out of the log";
}

// The same folder passes in ACleanTreePasses, so the one fault here must come from the walk over
// registered types and not from a file.
TEST_F(AssetCheckerTest, AFieldNoCodecKnowsIsAFaultEvenUnused) {
    RegisterOddType();
    const AssetCheckReport report = CheckAssets(std::string(HOSPITAL_ASSETS_TESTDATA) + "/clean");
    EXPECT_EQ(report.faults,
              (std::vector<std::string>{"component type Odd: field 'opaque' has no value codec (Opaque)"}));
}

}  // namespace
}  // namespace Engine::AssetsTesting
