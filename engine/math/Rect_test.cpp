/*
 * Checks the edge rules and derived values of Rect. A rectangle is built from its minimum corner
 * and its size, and the case tables name each point or rectangle so that a failure shows which one
 * broke.
 */
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(Rect, ContainsTakesMinEdgesAndLeavesMaxEdges) {
    // Maximum edges are minimum plus size: 1 + 4 = 5 and 2 + 3 = 5. A point on either is outside,
    // so rectangles laid side by side never both claim it.
    const Rect r(1, 2, 4, 3);  // x 1..5, y 2..5
    struct Case {
        const char* name;
        Vector2 point;
        bool expected;
    } cases[] = {
        {"inside", {3, 3}, true},           {"min corner", {1, 2}, true},
        {"left edge", {1, 4}, true},        {"bottom edge", {3, 2}, true},
        {"right edge", {5, 3}, false},      {"top edge", {3, 5}, false},
        {"max corner", {5, 5}, false},      {"just inside max", {4.999f, 4.999f}, true},
        {"left of it", {0.999f, 3}, false}, {"below it", {3, 1.999f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.point), c.expected) << c.name;
}

TEST(Rect, NegativeSizeNeedsAllowInverse) {
    // Spans x 5 down to 1 and y 5 down to 2, so (3, 3) lies between the edges but counts only with
    // the inverse flag.
    const Rect flipped(5, 5, -4, -3);
    EXPECT_FALSE(flipped.Contains({3, 3}));
    EXPECT_TRUE(flipped.Contains({3, 3}, true));
    EXPECT_TRUE(flipped.Overlaps(Rect(2, 2, 1, 1), true));
}

TEST(Rect, OverlapsNeedsSharedInterior) {
    const Rect r(0, 0, 2, 2);
    struct Case {
        const char* name;
        Rect other;
        bool expected;
    } cases[] = {
        {"overlapping", {1, 1, 2, 2}, true},        {"inside", {0.5f, 0.5f, 1, 1}, true},
        {"around", {-1, -1, 5, 5}, true},           {"touching right edge", {2, 0, 1, 1}, false},
        {"touching top edge", {0, 2, 1, 1}, false}, {"apart", {3, 3, 1, 1}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Overlaps(c.other), c.expected) << c.name;
        // Overlap has to be symmetric, so every case runs both ways.
        EXPECT_EQ(c.other.Overlaps(r), c.expected) << c.name << " (reversed)";
    }
}

TEST(Rect, Accessors) {
    const Rect r = Rect::MinMaxRect(-1, 2, 3, 8);
    // The factory takes edges, not a size: width 3 - (-1) = 4, height 8 - 2 = 6.
    EXPECT_EQ(r, Rect(-1, 2, 4, 6));
    EXPECT_EQ(r.xMin(), -1.0f);
    EXPECT_EQ(r.xMax(), 3.0f);
    EXPECT_EQ(r.yMin(), 2.0f);
    EXPECT_EQ(r.yMax(), 8.0f);
    EXPECT_EQ(r.center(), Vector2(1, 5));
    EXPECT_EQ(r.size(), Vector2(4, 6));
    EXPECT_EQ(r.position(), Vector2(-1, 2));
    Rect moved = r;
    moved.SetCenter({0, 0});
    // Moving the centre keeps the size, so the corner lands half a size away: 0 - 4/2 = -2 and 0 -
    // 6/2 = -3.
    EXPECT_EQ(moved, Rect(-2, -3, 4, 6));
    EXPECT_EQ(r.ToString(), "(x:-1.00, y:2.00, width:4.00, height:6.00)");
}

}  // namespace
}  // namespace Engine
