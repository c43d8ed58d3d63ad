/*
 * Checks the 2D colliders against world shapes worked out by hand. Two tables drive the first
 * half: kSetups describes a collider under a posed parent with its expected world box, and kProbes
 * lists points with the expected answers for one of those setups. Build turns a row into live
 * objects, and two parameterized suites compare picking and bounds with the tables. The remaining
 * tests make their own objects and cover empty bounds, run-time changes, sprite outlines,
 * simplifying and type registration.
 */
#include "engine/physics2d/Collider2D.h"

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2DModule.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/PolygonSimplifier.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/EngineTest.h"

namespace Engine {
namespace {

class Collider2DTest : public Testing::EngineTest {
protected:
    // Runs before each test, the base set-up first. Repeating it is fine: the physics hook is
    // added just once, and the last test registers the types a second time on purpose.
    void SetUp() override {
        EngineTest::SetUp();
        InstallPhysics2D();
        RegisterPhysics2DTypes(TypeRegistry::Instance());
    }
};

enum class EShape { Box, Circle, Polygon };

// Turning is limited to z, so a shape stays in the xy plane and its world box can be worked out by
// hand.
struct Pose {
    Vector3 position;
    float angle;  // degrees about z
    Vector3 scale;
};

// A collider under a parent: the parent's pose, the collider object's local pose and its shape.
struct ColliderSetup {
    // Becomes the collider object's name and, in ColliderBounds, part of the test's name, so it
    // must be unique and made of letters, digits and underscores as GoogleTest demands.
    const char* name;
    EShape shape;
    Pose parent;
    Pose local;
    // Given in the collider object's local space, so scale acts on it too: 0.5 under an x scale of
    // 2 moves the shape by 1.
    Vector2 offset;
    Vector2 size;  // box
    float radius;  // circle
    // For polygons. Build reads just the size, radius or paths that match the shape, and the rows
    // leave the others empty or zero.
    std::vector<std::vector<Vector2>> paths;
    Vector2 boundsMin, boundsMax;  // expected world box
};

// These constants stand before kSetups because objects in one file are initialized in order of
// definition, and the table copies them.
const Vector3 ONE{1, 1, 1};
const Pose IDENTITY{{0, 0, 0}, 0, ONE};
// A 2 x 2 square without its upper right quarter. The missing part, x 1..2 and y 1..2, is a notch
// inside the bounds but outside the shape.
const std::vector<std::vector<Vector2>> L_SHAPE = {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}};

const ColliderSetup kSetups[] = {
    // A 2 x 2 box turned 45 degrees: a diamond whose corners touch ±√2 on the axes.
    {"RotatedBox",
     EShape::Box,
     IDENTITY,
     {{0, 0, 0}, 45, ONE},
     {0, 0},
     {2, 2},
     0,
     {},
     {-1.41421f, -1.41421f},
     {1.41421f, 1.41421f}},
    // Offset (1, 0) and scale (2, 3), five units behind: x 2..4, y -0.5..2.5.
    {"ScaledOffsetBoxAtDepth",
     EShape::Box,
     IDENTITY,
     {{1, 1, 5}, 0, {2, 3, 1}},
     {1, 0},
     {1, 1},
     0,
     {},
     {2, -0.5f},
     {4, 2.5f}},
    // Under a parent mirrored and stretched in x: the box lands left of the parent, x -4..0.
    {"MirroredParentBox",
     EShape::Box,
     {{1, 0, 0}, 0, {-2, 1, 1}},
     {{1, 0, 0}, 0, ONE},
     {0.5f, 0},
     {2, 1},
     0,
     {},
     {-4, -0.5f},
     {0, 0.5f}},
    // Radius 0.5 times the larger scale 4 = 2, around the offset moved to (1, 0).
    {"ScaledCircle", EShape::Circle, IDENTITY, {{0, 0, 0}, 0, {2, 4, 1}}, {0.5f, 0}, {}, 0.5f, {}, {-1, -2}, {3, 2}},
    // A mirrored, turned parent carries the circle's centre from (3, 0) to (0, -3).
    {"MirroredRotatedCircle",
     EShape::Circle,
     {{0, 0, 0}, 90, {-1, 1, 1}},
     {{2, 0, 0}, 0, ONE},
     {1, 0},
     {},
     1,
     {},
     {-1, -4},
     {1, -2}},
    // An L turned 90 degrees: its arms now point up and left, the notch at (-1.5, 1.5).
    {"RotatedPolygon", EShape::Polygon, IDENTITY, {{0, 0, 0}, 90, ONE}, {0, 0}, {}, 0, L_SHAPE, {-2, 0}, {0, 2}},
    // A ring (outer square with a square hole) at half scale, ten units to the right.
    {"ScaledPolygonWithHole",
     EShape::Polygon,
     IDENTITY,
     {{10, 0, 0}, 0, {0.5f, 0.5f, 1}},
     {0, 0},
     {},
     0,
     {{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}},
     {9, -1},
     {11, 1}},
    // A right triangle shifted by (1, 0) under a parent mirrored in x and doubled in y.
    {"MirroredOffsetPolygon",
     EShape::Polygon,
     {{0, 0, 0}, 0, {-1, 2, 1}},
     {{0, 0, 0}, 0, ONE},
     {1, 0},
     {},
     0,
     {{{0, 0}, {2, 0}, {0, 2}}},
     {-3, 0},
     {-1, 4}},
};

// Pairs the exact answer with the coarser box answer. Rows with false and then true lie within the
// world box but off the shape, and prove that picking does not stop at the bounds.
struct Probe {
    const char* name;
    int setup;  // index into kSetups
    // The z is dropped for picking but passed on to the bounds. The rows at another depth expect a
    // hit in both: z -3 against a collider at z 5 still counts.
    Vector3 point;
    bool overlaps;        // exact shape
    bool boundsContains;  // world box
    // GoogleTest finds this through argument-dependent lookup and prints the row's name on
    // failure; without it the struct would be shown as raw bytes.
    friend void PrintTo(const Probe& c, std::ostream* os) { *os << c.name; }
};

// Points on an edge, corner or rim count as inside. Worked row ScaledCircleCornerOfItsBounds: from
// the centre (1, 0) to (2.5, 1.5) is about 2.12, more than the radius 2, while the box reaches (3,
// 2). The WhereAnUnmirroredOneWouldBe rows test the place a shape would take if the sign of the
// scale were lost: the circle's centre would sit at (0, 3) instead of (0, -3).
const Probe kProbes[] = {
    {"RotatedBoxInside", 0, {0.3f, 0.2f, 0}, true, true},
    {"RotatedBoxOnEdge", 0, {0.70710678f, 0.70710678f, 0}, true, true},
    {"RotatedBoxCornerOfItsBounds", 0, {1.2f, 1.2f, 0}, false, true},
    {"RotatedBoxOutside", 0, {1.5f, 0, 0}, false, false},
    {"ScaledBoxInsideAtAnotherDepth", 1, {3, 1, -3}, true, true},
    {"ScaledBoxOnItsCorner", 1, {4, 2.5f, 0}, true, true},
    {"ScaledBoxJustOutside", 1, {4.01f, 1, 0}, false, false},
    {"ScaledBoxWhereTheOffsetWouldBeIgnored", 1, {1.2f, 1, 0}, false, false},
    {"MirroredBoxInside", 2, {-2, 0, 0}, true, true},
    {"MirroredBoxOnItsCorner", 2, {-4, 0.5f, 0}, true, true},
    {"MirroredBoxWhereAnUnmirroredOneWouldBe", 2, {2, 0, 0}, false, false},
    {"MirroredBoxAboveIt", 2, {-0.5f, 0.6f, 0}, false, false},
    {"ScaledCircleInside", 3, {1, 1.9f, 0}, true, true},
    {"ScaledCircleOnItsRim", 3, {3, 0, 0}, true, true},
    {"ScaledCircleCornerOfItsBounds", 3, {2.5f, 1.5f, 0}, false, true},
    {"ScaledCircleOutside", 3, {3.1f, 0, 0}, false, false},
    {"ScaledCircleAtAnotherDepth", 3, {1, 0, 42}, true, true},
    {"MirroredCircleCentre", 4, {0, -3, 0}, true, true},
    {"MirroredCircleOnItsRim", 4, {0, -2, 0}, true, true},
    {"MirroredCircleWhereAnUnmirroredOneWouldBe", 4, {0, 3, 0}, false, false},
    {"MirroredCircleCornerOfItsBounds", 4, {0.72f, -2.28f, 0}, false, true},
    {"RotatedPolygonInAnArm", 5, {-0.5f, 1.5f, 0}, true, true},
    {"RotatedPolygonInTheNotch", 5, {-1.5f, 1.5f, 0}, false, true},
    {"RotatedPolygonOnAnEdge", 5, {-2, 0.5f, 0}, true, true},
    {"RotatedPolygonOutside", 5, {0.5f, 1, 0}, false, false},
    {"RingInTheBand", 6, {10.75f, 0, 0}, true, true},
    {"RingInTheHole", 6, {10, 0, 0}, false, true},
    {"RingOnTheHolesEdge", 6, {10.5f, 0.2f, 0}, true, true},
    {"RingOnTheOuterEdge", 6, {11, 0.3f, 0}, true, true},
    {"RingOutside", 6, {11.2f, 0, 0}, false, false},
    {"MirroredTriangleInside", 7, {-1.5f, 1, 0}, true, true},
    {"MirroredTriangleOnTheSlope", 7, {-2, 2, 0}, true, true},
    {"MirroredTrianglePastTheSlope", 7, {-2.9f, 3.5f, 0}, false, true},
    {"MirroredTriangleWhereAnUnmirroredOneWouldBe", 7, {1.5f, 1, 0}, false, false},
};

// Creates the parent first so that the child can be made under it, then sets local values on both
// and leaves the world shape to the transform chain. ColliderProbes relies on the returned
// collider having a parent that it can hide.
Collider2D* Build(const ColliderSetup& s) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetLocalPosition(s.parent.position);
    parent->transform()->SetLocalEulerAngles(Vector3(0, 0, s.parent.angle));
    parent->transform()->SetLocalScale(s.parent.scale);
    GameObject* go = GameObject::Create(s.name, parent->transform());
    go->transform()->SetLocalPosition(s.local.position);
    go->transform()->SetLocalEulerAngles(Vector3(0, 0, s.local.angle));
    go->transform()->SetLocalScale(s.local.scale);
    // Each EShape value needs a case below, because the offset is written through this pointer
    // after the switch.
    Collider2D* c = nullptr;
    switch (s.shape) {
        case EShape::Box: {
            auto* box = go->AddComponent<BoxCollider2D>();
            box->size = s.size;
            c = box;
            break;
        }
        case EShape::Circle: {
            auto* circle = go->AddComponent<CircleCollider2D>();
            circle->radius = s.radius;
            c = circle;
            break;
        }
        case EShape::Polygon: {
            auto* poly = go->AddComponent<PolygonCollider2D>();
            // The object has no SpriteRenderer, so the collider starts without paths and the row's
            // outlines are the only ones.
            poly->paths = s.paths;
            c = poly;
            break;
        }
    }
    c->offset = s.offset;
    return c;
}

class ColliderProbes : public Collider2DTest, public ::testing::WithParamInterface<Probe> {};

TEST_P(ColliderProbes, PickAndBoundsFollowTheWorldShape) {
    const Probe& p = GetParam();
    Collider2D* c = Build(kSetups[p.setup]);
    EXPECT_EQ(c->OverlapPoint(Vector2(p.point)), p.overlaps);
    EXPECT_EQ(c->bounds().Contains(p.point), p.boundsContains);

    // Switched off, or under a hidden ancestor, the collider is not there at all.
    c->SetEnabled(false);
    EXPECT_FALSE(c->OverlapPoint(Vector2(p.point)));
    EXPECT_FALSE(c->bounds().Contains(p.point));
    // Enabled again before the parent is hidden, so the next two misses can come only from the
    // inactive ancestor.
    c->SetEnabled(true);
    c->transform()->parent()->gameObject()->SetActive(false);
    EXPECT_FALSE(c->OverlapPoint(Vector2(p.point)));
    EXPECT_FALSE(c->bounds().Contains(p.point));
    c->transform()->parent()->gameObject()->SetActive(true);
    // Hiding must leave nothing behind: the first answer has to return once the parent is active.
    EXPECT_EQ(c->OverlapPoint(Vector2(p.point)), p.overlaps);
}

INSTANTIATE_TEST_SUITE_P(Physics2D, ColliderProbes, ::testing::ValuesIn(kProbes),
                         [](const auto& info) { return std::string(info.param.name); });

class ColliderBounds : public Collider2DTest, public ::testing::WithParamInterface<int> {};

TEST_P(ColliderBounds, AreTheAxisAlignedBoxOfTheWorldShape) {
    const ColliderSetup& s = kSetups[GetParam()];
    const Bounds b = Build(s)->bounds();
    // The tolerance covers the rounded √2 in the table and the float error of the turns.
    EXPECT_NEAR(b.min().x, s.boundsMin.x, 1e-4f) << s.name;
    EXPECT_NEAR(b.min().y, s.boundsMin.y, 1e-4f) << s.name;
    EXPECT_NEAR(b.max().x, s.boundsMax.x, 1e-4f) << s.name;
    EXPECT_NEAR(b.max().y, s.boundsMax.y, 1e-4f) << s.name;
    // Depths simply add up because each setup has a z scale of 1 and turns about z alone: 0 + 5 =
    // 5 for the box at depth.
    EXPECT_NEAR(b.center.z, s.parent.position.z + s.local.position.z, 1e-5f) << s.name;
}

// Range leaves out its end, so the indexes run from 0 to the last row and a new setup is covered
// without a change here.
INSTANTIATE_TEST_SUITE_P(Physics2D, ColliderBounds, ::testing::Range(0, static_cast<int>(std::size(kSetups))),
                         [](const auto& info) { return std::string(kSetups[info.param].name); });

// Intersects is asked both ways round, since the empty box may be on either side of the
// comparison.
TEST_F(Collider2DTest, EmptyBoundsContainAndTouchNothing) {
    const Bounds empty = Collider2D::EmptyBounds();
    EXPECT_FALSE(empty.Contains(Vector3(0, 0, 0)));
    EXPECT_FALSE(empty.Intersects(Bounds(Vector3::zero, Vector3(100, 100, 0))));
    EXPECT_FALSE(Bounds(Vector3::zero, Vector3(100, 100, 0)).Intersects(empty));
}

TEST_F(Collider2DTest, SizeAndRadiusCanChangeAtRunTime) {
    auto* box = GameObject::Create("box")->AddComponent<BoxCollider2D>();
    EXPECT_FALSE(box->OverlapPoint(Vector2(1, 0)));
    box->size = Vector2(3, 1);
    EXPECT_TRUE(box->OverlapPoint(Vector2(1, 0)));
    auto* circle = GameObject::Create("circle")->AddComponent<CircleCollider2D>();
    circle->radius = 2;
    EXPECT_TRUE(circle->OverlapPoint(Vector2(0, 1.9f)));
    EXPECT_NEAR(circle->bounds().size().x, 4.0f, 1e-4f);
}

// A zero x scale leaves no way to turn a world point back into local space, so the query must
// report a miss even at the object's own origin.
TEST_F(Collider2DTest, FlattenedObjectContainsNothing) {
    auto* box = GameObject::Create("flat")->AddComponent<BoxCollider2D>();
    box->transform()->SetLocalScale(Vector3(0, 1, 1));
    EXPECT_FALSE(box->OverlapPoint(Vector2(0, 0)));
}

// The sprite has to be in place before the collider is added, because the collider's Awake copies
// the shapes at that moment. Two triangles of three points give the total of 6.
TEST_F(Collider2DTest, PolygonTakesTheSpritesShapes) {
    auto sprite = Sprite::Create(Texture2D::Create(200, 100));
    sprite->OverridePhysicsShapes({{{-1, -0.5f}, {1, -0.5f}, {0, 0.5f}}, {{2, 2}, {3, 2}, {2, 3}}});
    GameObject* go = GameObject::Create("sticker");
    go->AddComponent<SpriteRenderer>()->sprite = sprite;
    auto* poly = go->AddComponent<PolygonCollider2D>();
    ASSERT_EQ(poly->pathCount(), 2);
    EXPECT_EQ(poly->GetPath(1)[2], Vector2(2, 3));
    EXPECT_EQ(poly->GetTotalPointCount(), 6);
    // Measured from the corner (2, 2), 0.2 + 0.2 is less than 1, so the point lies under the slope
    // of the second triangle.
    EXPECT_TRUE(poly->OverlapPoint(Vector2(2.2f, 2.2f)));

    // Paths set one by one (path i = shape i) replace them.
    poly->SetPathCount(1);
    poly->SetPath(0, {{0, 0}, {1, 0}, {1, 1}});
    // Only the second triangle held this point, and cutting the count to 1 removed it.
    EXPECT_FALSE(poly->OverlapPoint(Vector2(2.2f, 2.2f)));
    poly->TakeSpriteShapes(*sprite);
    EXPECT_EQ(poly->pathCount(), 2);
}

TEST_F(Collider2DTest, PolygonWithoutASpriteStartsEmpty) {
    auto* poly = GameObject::Create("p")->AddComponent<PolygonCollider2D>();
    EXPECT_EQ(poly->pathCount(), 0);
    EXPECT_FALSE(poly->OverlapPoint(Vector2(0, 0)));
    EXPECT_FALSE(poly->bounds().Contains(Vector3(0, 0, 0)));
}

TEST_F(Collider2DTest, SimplifierReducesTheOutlineOnceItStarts) {
    const std::vector<Vector2> traced = {{0, 0}, {1, 0.05f}, {2, 0}, {2, 1}, {2.04f, 2}, {1, 2}, {0, 2}, {0, 1}};
    GameObject* go = GameObject::Create("sticker");
    auto* poly = go->AddComponent<PolygonCollider2D>();
    poly->SetPath(0, traced);
    poly->SetPath(1, traced);
    auto* simplifier = go->AddComponent<PolygonSimplifier>();
    simplifier->tolerance = 0.1f;
    // Adding the component changes nothing yet: 8 + 8 points remain until a frame is stepped.
    EXPECT_EQ(poly->GetTotalPointCount(), 16);
    StepFrames(1);  // its first-frame step
    // The outline keeps (0, 0), (2, 0), (2.04, 2), (0, 2) and (0, 1). The last one survives on a
    // straight side because simplifying does not drop the end points of the list.
    EXPECT_EQ(poly->GetPath(0).size(), 5u);
    EXPECT_EQ(poly->GetPath(1).size(), 5u);
    // A new outline (a new picture on the sticker) is simplified when asked again.
    poly->SetPath(0, traced);
    simplifier->tolerance = 0;
    // Tolerance 0 returns the outline as it is, so all 8 points stay and the next Refresh has
    // something to reduce.
    simplifier->Refresh();
    EXPECT_EQ(poly->GetPath(0).size(), traced.size());
    simplifier->tolerance = 0.1f;
    simplifier->Refresh();
    EXPECT_EQ(poly->GetPath(0).size(), 5u);
}

TEST_F(Collider2DTest, TypesAreRegisteredWithTheirFields) {
    struct Expect {
        const char* type;
        const char* field;
    };
    // The offset row asks BoxCollider2D for a field that Collider2D registers, so it also proves
    // that field lookup reaches base types.
    for (const Expect& e : {Expect{"BoxCollider2D", "size"}, Expect{"BoxCollider2D", "offset"},
                            Expect{"CircleCollider2D", "radius"}, Expect{"PolygonCollider2D", "paths"},
                            Expect{"Rigidbody2D", "gravityScale"}, Expect{"PolygonSimplifier", "tolerance"}}) {
        const TypeInfo* info = TypeRegistry::Instance().Find(e.type);
        // A fatal check, since the lines below dereference info.
        ASSERT_NE(info, nullptr) << e.type;
        EXPECT_NE(info->FindField(e.field), nullptr) << e.type << "." << e.field;
        EXPECT_TRUE(info->create) << e.type;
        EXPECT_TRUE(info->IsA(TypeRegistry::Instance().Find("Behaviour"))) << e.type;
    }
    // Registering again is harmless.
    RegisterPhysics2DTypes(TypeRegistry::Instance());
}

}  // namespace
}  // namespace Engine
