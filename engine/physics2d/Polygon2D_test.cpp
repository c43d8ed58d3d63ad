/*
 * Compares the outline functions with answers worked out by hand. One table feeds Simplify with
 * outlines and tolerances, a second asks Contains about points around a concave shape, and a
 * single test covers overlapping paths.
 */
#include "engine/physics2d/Polygon2D.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using Points = std::vector<Vector2>;

struct SimplifyCase {
    const char* name;
    Points outline;
    float tolerance;
    Points expected;
    friend void PrintTo(const SimplifyCase& c, std::ostream* os) { *os << c.name; }
};

// An outline traced from a 2 x 2 picture: a wobble on the bottom edge, a bulge on the right edge
// and an extra point on the top; worked through by hand.
const Points kTraced = {{0, 0}, {1, 0.05f}, {2, 0}, {2, 1}, {2.04f, 2}, {1, 2}, {0, 2}, {0, 1}};

// Worked row TracedOutline: the ends are (0, 0) and (0, 1), and (2.04, 2) lies farthest from them,
// so it splits the list. The first half keeps (2, 0), then drops (1, 0.05) at 0.05 and (2, 1) at
// about 0.02. The second half keeps (0, 2) and drops (1, 2) at 0. A tolerance of 0.01 is below
// 0.05 and 0.02, so the finer row loses (1, 2) alone.
const SimplifyCase kSimplify[] = {
    {"TracedOutline", kTraced, 0.1f, {{0, 0}, {2, 0}, {2.04f, 2}, {0, 2}, {0, 1}}},
    {"ZeroToleranceKeepsEverything", kTraced, 0.0f, kTraced},
    {"NegativeToleranceKeepsEverything", kTraced, -1.0f, kTraced},
    {"FineToleranceDropsOnlyTheStraightRun",
     kTraced,
     0.01f,
     {{0, 0}, {1, 0.05f}, {2, 0}, {2, 1}, {2.04f, 2}, {0, 2}, {0, 1}}},
    {"NearlyStraightLineKeepsItsEnds", {{0, 0}, {1, 0.01f}, {2, -0.01f}, {3, 0}}, 0.05f, {{0, 0}, {3, 0}}},
    // Exactly at the tolerance is close enough to drop.
    {"PointAtTheToleranceIsDropped", {{0, 0}, {1, 0.5f}, {2, 0}}, 0.5f, {{0, 0}, {2, 0}}},
    {"PointPastTheToleranceIsKept", {{0, 0}, {1, 0.51f}, {2, 0}}, 0.5f, {{0, 0}, {1, 0.51f}, {2, 0}}},
    {"TwoPointsStayAsTheyAre", {{0, 0}, {5, 5}}, 10.0f, {{0, 0}, {5, 5}}},
};

class Simplify : public ::testing::TestWithParam<SimplifyCase> {};

TEST_P(Simplify, MatchesTheWorkedReference) {
    const SimplifyCase& c = GetParam();
    const Points out = Polygon2D::Simplify(c.outline, c.tolerance);
    // Fatal, because the loop below indexes both lists by the size of one.
    ASSERT_EQ(out.size(), c.expected.size());
    for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], c.expected[i]) << "point " << i;
}

INSTANTIATE_TEST_SUITE_P(Physics2D, Simplify, ::testing::ValuesIn(kSimplify),
                         [](const auto& info) { return std::string(info.param.name); });

struct ContainsCase {
    const char* name;
    Vector2 point;
    bool inside;
    friend void PrintTo(const ContainsCase& c, std::ostream* os) { *os << c.name; }
};

// A concave "U": two prongs joined at the bottom.
const Points kU = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};

// Worked row BetweenTheProngs: going right from (1.5, 2) the ray crosses x 2 and x 3, an even
// number, so the point is outside. LevelWithAVertexInside crosses x 1, 2 and 3 although its height
// passes through two vertices, which shows that they are not counted twice.
const ContainsCase kContains[] = {
    {"LeftProng", {0.5f, 2.5f}, true},
    {"RightProng", {2.5f, 2.5f}, true},
    {"BetweenTheProngs", {1.5f, 2}, false},
    {"Base", {1.5f, 0.5f}, true},
    {"OnTheInnerEdge", {1.5f, 1}, true},
    {"OnAVertex", {2, 3}, true},
    {"LevelWithAVertexOutside", {4, 3}, false},
    {"LevelWithAVertexInside", {0.5f, 1}, true},
    {"Below", {1.5f, -0.1f}, false},
};

class Contains : public ::testing::TestWithParam<ContainsCase> {};

TEST_P(Contains, FollowsTheEvenOddRule) {
    const ContainsCase& c = GetParam();
    EXPECT_EQ(Polygon2D::Contains(kU, c.point), c.inside);
}

INSTANTIATE_TEST_SUITE_P(Physics2D, Contains, ::testing::ValuesIn(kContains),
                         [](const auto& info) { return std::string(info.param.name); });

// The squares share x 1..2 and y 1..2. A point there is enclosed twice, which is even, so it
// counts as outside just like a hole.
TEST(Polygon2DTest, OverlappingPathsCancelOut) {
    const std::vector<Points> twice = {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}};
    EXPECT_TRUE(Polygon2D::Contains(twice, Vector2(0.5f, 0.5f)));
    EXPECT_FALSE(Polygon2D::Contains(twice, Vector2(1.5f, 1.5f)));  // inside both
    EXPECT_TRUE(Polygon2D::Contains(twice, Vector2(2.5f, 2.5f)));
}

}  // namespace
}  // namespace Engine
