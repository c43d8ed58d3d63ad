#include "engine/assets/AssetChecker.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/assets/AssetsTest.h"

namespace Engine::AssetsTesting {
namespace {

class AssetCheckerTest : public AssetsTest {};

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
    EXPECT_NE(printed.find("checked 3 scenes and 2 prefabs: 3 faults\n"), std::string::npos) << printed;
}

TEST_F(AssetCheckerTest, ACleanTreePasses) {
    int exitCode = -1;
    const std::string printed = RunChecker(std::string(HOSPITAL_ASSETS_TESTDATA) + "/clean", exitCode);
    EXPECT_EQ(exitCode, 0) << printed;
    EXPECT_EQ(printed, "checked 1 scenes and 1 prefabs: 0 faults\n");
}

TEST_F(AssetCheckerTest, AFieldNoCodecKnowsIsAFaultEvenUnused) {
    RegisterOddType();
    const AssetCheckReport report = CheckAssets(std::string(HOSPITAL_ASSETS_TESTDATA) + "/clean");
    EXPECT_EQ(report.faults,
              (std::vector<std::string>{"component type Odd: field 'opaque' has no value codec (Opaque)"}));
}

}  // namespace
}  // namespace Engine::AssetsTesting
