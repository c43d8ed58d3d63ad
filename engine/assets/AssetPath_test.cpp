/*
 * Tests the path rules as text and then against the test data folder.
 */
#include "engine/assets/AssetPath.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

struct Shape {
    const char* path;
    bool safe;
    friend void PrintTo(const Shape& c, std::ostream* os) { *os << '"' << c.path << '"'; }
};

TEST(AssetPath, OnlyPlainRelativePathsAreSafe) {
    // A segment is refused when it is exactly "." or ".." or empty, so names that merely start
    // with dots, such as "..hidden" and ".b", must pass.
    const Shape cases[] = {
        {"Prefabs/canvas.prefab.json", true},
        {"a", true},
        {"a/b/c.txt", true},
        {"", false},
        {"/etc/passwd", false},
        {"..", false},
        {"a/../b", false},
        {"a/..", false},
        {"./a", false},
        {"a//b", false},
        {"a/", false},
        {"a\\b", false},
        {"..hidden/ok", true},
        {"a/.b", true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSafeRelativePath(c.path), c.safe) << c.path;
}

TEST(AssetPath, FindInsideRefusesPathsOutsideTheRoot) {
    const std::string root = std::string(HOSPITAL_ASSETS_TESTDATA) + "/assets";
    EXPECT_TRUE(FindInside(root, "Texts/hello.txt"));
    EXPECT_FALSE(FindInside(root, "Texts/missing.txt"));
    // The root here is the Texts folder, so the ".." would climb to its neighbour Data; the text
    // check refuses it before the disk is asked.
    EXPECT_FALSE(FindInside(root + "/Texts", "../Data/table.json"));
}

}  // namespace
}  // namespace Engine
