/*
 * Checks the box through its public operations, with small numbers whose corners can be worked out
 * by hand. Containment and overlap are tested as flat x and y questions, with many cases placed at
 * another depth. Growing and nearest-point queries are tested on all three axes.
 */
#include "engine/math/Bounds.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(Bounds, ContainsIsTwoDimensionalWithEdgesInside) {
    // The second argument is the full size, not the half size, so 4 wide around x = 1 gives -1..3.
    const Bounds b({1, 2, 5}, {4, 2, 0});  // x -1..3, y 1..3, flat at z 5
    struct Case {
        const char* name;
        Vector3 point;
        bool expected;
    } cases[] = {
        {"centre", {1, 2, 5}, true},
        {"min corner", {-1, 1, 5}, true},
        {"max corner", {3, 3, 5}, true},
        {"right edge", {3, 2, 5}, true},
        {"top edge", {1, 3, 5}, true},
        {"other depth in front", {1, 2, -100}, true},
        {"other depth behind, on the edge", {3, 1, 42}, true},
        {"just right of it", {3.001f, 2, 5}, false},
        {"just below it", {1, 0.999f, 5}, false},
        {"outside at its own depth", {10, 2, 5}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(b.Contains(c.point), c.expected) << c.name;
}

TEST(Bounds, IntersectsIsTwoDimensionalAndTouchingCounts) {
    // Covers -1..1 on x and y. The case apart on x starts at 2.5 - 0.4 = 2.1, and the touching
    // ones start exactly at 1.
    const Bounds b({0, 0, 0}, {2, 2, 0});
    struct Case {
        const char* name;
        Bounds other;
        bool expected;
    } cases[] = {
        {"overlapping", {{1, 1, 0}, {2, 2, 0}}, true},       {"touching edges", {{2, 0, 0}, {2, 2, 0}}, true},
        {"touching corners", {{2, 2, 0}, {2, 2, 0}}, true},  {"other depth", {{0.5f, 0, 9}, {1, 1, 0}}, true},
        {"apart on x", {{2.5f, 0, 0}, {0.8f, 2, 0}}, false}, {"apart on y", {{0, -3, 0}, {2, 2, 0}}, false},
    };
    // Overlap has to be symmetric, so each pair is asked in both directions.
    for (const Case& c : cases) {
        EXPECT_EQ(b.Intersects(c.other), c.expected) << c.name;
        EXPECT_EQ(c.other.Intersects(b), c.expected) << c.name << " (reversed)";
    }
}

TEST(Bounds, MinMaxSizeAndSetMinMax) {
    Bounds b({1, 2, 3}, {4, 6, 8});
    EXPECT_EQ(b.extents, Vector3(2, 3, 4));
    EXPECT_EQ(b.size(), Vector3(4, 6, 8));
    EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vector3(3, 5, 7));
    // Replaces the whole box; nothing of the earlier centre or size remains.
    b.SetMinMax({0, 0, 0}, {10, 4, 2});
    EXPECT_EQ(b.center, Vector3(5, 2, 1));
    EXPECT_EQ(b.extents, Vector3(5, 2, 1));
}

TEST(Bounds, EncapsulateAndExpandGrow) {
    Bounds b({0, 0, 0}, {2, 2, 2});
    // Only the sides the point lies beyond move: x max goes to 3 and y min to -2, while z stays
    // -1..1.
    b.Encapsulate(Vector3(3, -2, 0));
    EXPECT_EQ(b.min(), Vector3(-1, -2, -1));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));
    b.Encapsulate(Vector3(0, 0, 0));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1)) << "a point inside changes nothing";
    // This box covers 4.5..5.5 on y and -5..5 on z, so y max becomes 5.5 and z widens both ways.
    // Its x range is already inside.
    b.Encapsulate(Bounds({0, 5, 0}, {1, 1, 10}));
    EXPECT_EQ(b.min(), Vector3(-1, -2, -5));
    EXPECT_EQ(b.max(), Vector3(3, 5.5f, 5));
    Bounds e({0, 0, 0}, {2, 2, 2});
    e.Expand(1);
    EXPECT_EQ(e.size(), Vector3(3, 3, 3));
    // A negative amount shrinks its axis: z goes from 3 to 1 while y, with 0, keeps 3.
    e.Expand(Vector3(1, 0, -2));
    EXPECT_EQ(e.size(), Vector3(4, 3, 1));
}

TEST(Bounds, ClosestPointClampsIntoTheBox) {
    const Bounds b({0, 0, 0}, {2, 2, 2});
    struct Case {
        const char* name;
        Vector3 point, expected;
    } cases[] = {
        {"inside", {0.5f, -0.5f, 0.2f}, {0.5f, -0.5f, 0.2f}},
        {"beside a face", {5, 0, 0}, {1, 0, 0}},
        {"beyond a corner", {5, -5, 5}, {1, -1, 1}},
        {"in front", {0, 0, -3}, {0, 0, -1}},
    };
    for (const Case& c : cases) EXPECT_EQ(b.ClosestPoint(c.point), c.expected) << c.name;
    // The nearest point is (1, 1, 1), which leaves differences of 3, 4 and 0.
    EXPECT_FLOAT_EQ(b.SqrDistance({4, 5, 1}), 9.0f + 16.0f);
    EXPECT_EQ(b.ToString(), "Center: (0.0, 0.0, 0.0), Extents: (1.0, 1.0, 1.0)");
}

}  // namespace
}  // namespace Engine
