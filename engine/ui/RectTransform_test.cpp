/*
 * Checks how a rectangle's anchors, pivot, anchored position and size place it inside its parent,
 * and which of these survive when something else changes. The fixture builds a parent of known
 * size and measures children through their world corners, so the expected numbers test the
 * resulting geometry and not just the stored values. Two tables drive the placement and
 * reparenting cases; the remaining tests cover single operations such as moving, stretching and
 * changing the pivot.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UITestSupport.h"

namespace Engine {
namespace {

using Testing::UITest;

class RectTransformTest : public UITest {
protected:
    // A 400 x 200 parent at the origin, pivot in its centre.
    RectTransform* Parent() {
        // The cast is unchecked: it relies on the helper giving its objects a rectangle as their
        // transform.
        auto* p = static_cast<RectTransform*>(CreateUIObject("parent")->transform());
        p->SetSizeDelta(Vector2(400, 200));
        return p;
    }
    static RectTransform* Child(RectTransform* parent) {
        return static_cast<RectTransform*>(CreateUIObject("child", parent)->transform());
    }
    // The child's rectangle in the parent's local space, from its world corners.
    static Rect InParent(const RectTransform* child) {
        // Corners 0 and 2 are the bottom left and top right. Two opposite corners describe the
        // whole rectangle only while the child is not rotated against its parent.
        const auto c = child->GetWorldCorners();
        const Vector3 lo = child->parent()->InverseTransformPoint(c[0]);
        const Vector3 hi = child->parent()->InverseTransformPoint(c[2]);
        return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
    }
};

// Compares edges with a small tolerance, since the corners went to world space and back in
// floating point. The text tells apart several checks made in one test.
void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.xMin(), expected.xMin(), 1e-3) << what;
    EXPECT_NEAR(actual.yMin(), expected.yMin(), 1e-3) << what;
    EXPECT_NEAR(actual.xMax(), expected.xMax(), 1e-3) << what;
    EXPECT_NEAR(actual.yMax(), expected.yMax(), 1e-3) << what;
}

// One row of the placement table: the five values to set, and the rectangle they must give before
// and after the parent widens.
struct PlacementCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect inParent;      // parent 400 x 200, spanning -200..200 x -100..100
    Rect inWideParent;  // after the parent grows to 800 x 200 (-400..400)
    // GoogleTest finds this function by argument type and prints the readable name for a failing
    // case instead of the raw bytes.
    friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
};

// In the top right case the anchor is the parent's corner (200, 100), the offset puts the pivot at
// (190, 90), and a 40 x 30 rectangle with its pivot in that corner spans 150..190 x 60..90. In the
// margins case the anchors span 400 x 200 and the size delta takes off 20 and 40, leaving 380 x
// 160 around the centre.
const PlacementCase PLACEMENTS[] = {
    {"centre anchor",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {10, 20},
     {40, 30},
     Rect::MinMaxRect(-10, 5, 30, 35),
     Rect::MinMaxRect(-10, 5, 30, 35)},
    {"top right corner",
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -10},
     {40, 30},
     Rect::MinMaxRect(150, 60, 190, 90),
     Rect::MinMaxRect(350, 60, 390, 90)},
    {"bottom left, pivot at its own corner",
     {0, 0},
     {0, 0},
     {0, 0},
     {5, 5},
     {20, 20},
     Rect::MinMaxRect(-195, -95, -175, -75),
     Rect::MinMaxRect(-395, -95, -375, -75)},
    {"stretched with margins",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-20, -40},
     Rect::MinMaxRect(-190, -80, 190, 80),
     Rect::MinMaxRect(-390, -80, 390, 80)},
    {"stretched across the top",
     {0, 1},
     {1, 1},
     {0.5f, 1},
     {0, 0},
     {0, 50},
     Rect::MinMaxRect(-200, 50, 200, 100),
     Rect::MinMaxRect(-400, 50, 400, 100)},
};

class RectPlacement : public RectTransformTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(RectPlacement, SitsInItsParentAndKeepsItsAnchoringWhenTheParentGrows) {
    const PlacementCase& c = GetParam();
    RectTransform* parent = Parent();
    RectTransform* child = Child(parent);
    child->SetAnchorMin(c.anchorMin);
    child->SetAnchorMax(c.anchorMax);
    child->SetPivot(c.pivot);
    child->SetSizeDelta(c.sizeDelta);
    child->SetAnchoredPosition(c.anchoredPosition);
    ExpectRect(InParent(child), c.inParent, "in the parent");
    // Only the width changes, so the vertical extents in both expected rectangles are equal. The
    // child is not touched: its new place must come from the parent's change alone.
    parent->SetSizeDelta(Vector2(800, 200));
    ExpectRect(InParent(child), c.inWideParent, "after the parent grew");
    EXPECT_EQ(child->anchoredPosition(), c.anchoredPosition);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectPlacement, ::testing::ValuesIn(PLACEMENTS));

// The anchor is the parent's corner (200, 100), so the child starts at local (150, 50) and moves
// to (120, 60), which is (-80, -40) from the anchor. At a parent width of 600 the anchor's x is
// 300 and the child must follow to 220.
TEST_F(RectTransformTest, MovingThroughThePlainTransformMovesTheAnchoredPosition) {
    RectTransform* parent = Parent();
    RectTransform* child = Child(parent);
    child->SetAnchorMin(Vector2(1, 1));
    child->SetAnchorMax(Vector2(1, 1));
    child->SetAnchoredPosition(Vector2(-50, -50));
    // As a position tween writes it: through the world position.
    child->SetPosition(child->position() + Vector3(-30, 10, 0));
    EXPECT_EQ(child->anchoredPosition(), Vector2(-80, -40));
    parent->SetSizeDelta(Vector2(600, 200));
    EXPECT_EQ(child->anchoredPosition(), Vector2(-80, -40)) << "the moved value is what the anchors keep";
    EXPECT_NEAR(child->localPosition().x, 300 - 80, 1e-3);
}

// Both anchors are at the parent's lower left corner (-200, -100), so the written (25, 15) must
// show up as local (-175, -85).
TEST_F(RectTransformTest, AValueWrittenStraightIntoTheFieldTakesEffect) {
    RectTransform* parent = Parent();
    RectTransform* child = Child(parent);
    child->SetAnchorMin(Vector2(0, 0));
    child->SetAnchorMax(Vector2(0, 0));
    // What a scene file or a copy does: the field's memory, no setter.
    const TypeInfo* info = TypeRegistry::Instance().Find("RectTransform");
    // The asserts end the test here, before a null pointer would be used below.
    ASSERT_NE(info, nullptr);
    const FieldInfo* field = info->FindField("anchoredPosition");
    ASSERT_NE(field, nullptr);
    *static_cast<Vector2*>(field->address(*child)) = Vector2(25, 15);
    // This read comes first on purpose of order: the accessor notices the written value and moves
    // the local position, which the next two checks look at.
    EXPECT_EQ(child->anchoredPosition(), Vector2(25, 15));
    EXPECT_NEAR(child->localPosition().x, -200 + 25, 1e-3);
    EXPECT_NEAR(child->localPosition().y, -100 + 15, 1e-3);
}

struct ReparentCase {
    const char* name;
    bool keepWorld;
    bool keepsAnchoredPosition;
    friend void PrintTo(const ReparentCase& c, std::ostream* os) { *os << c.name; }
};

class Reparenting : public RectTransformTest, public ::testing::WithParamInterface<ReparentCase> {};

// The second parent spans 250..350 x -50..50, so its upper left anchor is at x 250 and an anchored
// x of 20 gives 270. When the world pose is kept instead, the child stays where it was under the
// first parent, and its anchored position is left unchecked because it has to differ.
TEST_P(Reparenting, KeepsWhatItWasAskedToKeep) {
    const ReparentCase& c = GetParam();
    RectTransform* first = Parent();
    auto* second = static_cast<RectTransform*>(CreateUIObject("second")->transform());
    second->SetSizeDelta(Vector2(100, 100));
    second->SetLocalPosition(Vector3(300, 0, 0));
    RectTransform* child = Child(first);
    child->SetAnchorMin(Vector2(0, 1));
    child->SetAnchorMax(Vector2(0, 1));
    child->SetAnchoredPosition(Vector2(20, -20));
    // Taken before the reparenting, as it is the value to compare with afterwards.
    const Vector3 world = child->position();
    child->SetParent(second, c.keepWorld);
    if (c.keepsAnchoredPosition) {
        EXPECT_EQ(child->anchoredPosition(), Vector2(20, -20));
        EXPECT_NEAR(child->position().x, 300 - 50 + 20, 1e-3);
    } else {
        EXPECT_NEAR(child->position().x, world.x, 1e-3);
        EXPECT_NEAR(child->position().y, world.y, 1e-3);
    }
}

const ReparentCase REPARENTS[] = {
    {"keeping local values (a copy placed under a parent)", false, true},
    {"keeping the world pose", true, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, Reparenting, ::testing::ValuesIn(REPARENTS));

// The pivot is off centre and the position and size are set to other values first, so the reset
// has to clear both and the result must not depend on the pivot.
TEST_F(RectTransformTest, ResetToFillParentCoversTheParentExactly) {
    RectTransform* parent = Parent();
    RectTransform* child = Child(parent);
    child->SetPivot(Vector2(0.2f, 0.7f));
    child->SetAnchoredPosition(Vector2(33, -12));
    child->SetSizeDelta(Vector2(10, 10));
    child->ResetToFillParent();
    ExpectRect(InParent(child), Rect::MinMaxRect(-200, -100, 200, 100), "filled");
    EXPECT_EQ(child->offsetMin(), Vector2(0, 0));
    EXPECT_EQ(child->offsetMax(), Vector2(0, 0));
}

// The lower left corner goes from (-200, -100) to (-190, -80) and the upper right from (200, 100)
// to (170, 60). Setting the second offset must leave the first corner alone, which the combined
// rectangle shows.
TEST_F(RectTransformTest, OffsetsMoveOneCornerOnly) {
    RectTransform* parent = Parent();
    RectTransform* child = Child(parent);
    child->ResetToFillParent();
    child->SetOffsetMin(Vector2(10, 20));
    child->SetOffsetMax(Vector2(-30, -40));
    ExpectRect(InParent(child), Rect::MinMaxRect(-190, -80, 170, 60), "inset");
    EXPECT_NEAR(child->rect().width, 360, 1e-3);
    EXPECT_NEAR(child->rect().height, 140, 1e-3);
}

// The default anchors put the anchor point at the parent's centre. With the pivot at (0, 0) the
// 100 x 50 rectangle extends right and up from there, with (1, 1) left and down.
TEST_F(RectTransformTest, AChangedPivotTurnsTheRectangleAroundItsAnchoredPoint) {
    RectTransform* parent = Parent();
    RectTransform* child = Child(parent);
    child->SetSizeDelta(Vector2(100, 50));
    child->SetPivot(Vector2(0, 0));
    EXPECT_EQ(child->anchoredPosition(), Vector2(0, 0));
    ExpectRect(InParent(child), Rect::MinMaxRect(0, 0, 100, 50), "pivot at the corner");
    child->SetPivot(Vector2(1, 1));
    ExpectRect(InParent(child), Rect::MinMaxRect(-100, -50, 0, 0), "pivot at the far corner");
}

// Without a parent rectangle the anchor point is the origin, so the anchored position equals the
// local x and y.
TEST_F(RectTransformTest, BecomingARectangleKeepsWhereTheObjectWas) {
    GameObject* go = GameObject::Create("plain");
    go->transform()->SetLocalPosition(Vector3(12, 34, 5));
    auto* rt = go->AddComponent<RectTransform>();
    EXPECT_EQ(rt->localPosition(), Vector3(12, 34, 5));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(12, 34));
    EXPECT_EQ(rt->anchoredPosition3D(), Vector3(12, 34, 5));
}

}  // namespace
}  // namespace Engine
