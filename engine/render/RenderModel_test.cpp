/*
 * Builds small scenes through the RenderTest helpers, turns them into a draw list and compares the
 * result with what should be drawn. Most checks reduce the list to object names in drawing order;
 * others look at vertices, mask ranges, cameras or allocations. Tests call RenderModel::Build
 * directly, or step frames so that the installed render hook does it. Current then reads the last
 * list without rebuilding, so a scene change shows up only after another build or frame.
 */
#include "engine/render/RenderModel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTestScene.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/TrailRenderer.h"
#include "engine/testing/AllocationCounter.h"

namespace Engine {
namespace {

using Testing::ExpectNear;
using Names = std::vector<std::string>;

class DrawOrderTest : public Testing::RenderTest {};

// One sprite of an ordering case; z is a world depth, even for an object with a parent.
struct Placed {
    const char* name;
    int sortingOrder;
    float z;
    // The parent is looked up by name when the object is created, so it must stand earlier in the
    // same case.
    const char* parent;  // null: a root
};

// Creation order is part of the input: roots and siblings that tie on sorting order and depth fall
// back to hierarchy order, and these objects enter the hierarchy as they are listed.
struct OrderCase {
    const char* name;
    std::vector<Placed> objects;  // created in this order
    Names expected;               // back to front
    // GoogleTest finds this by argument-dependent lookup and prints the case name in failures
    // instead of the raw bytes of the struct.
    friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
};

// The cases take the sort keys in turn: sorting order ascending, then z descending, then hierarchy
// order walked depth first. In DepthBeatsHierarchy the child at z 1 lies behind its parent at z 0
// and so is drawn first. In NegativeZeroTiesWithZero the two depths must count as equal and leave
// creation order to decide; a sort that took -0 as the smaller z would put minusZero in front and
// so last.
const OrderCase kOrders[] = {
    {"SortingOrderFirst",
     {{"high", 5, 0, nullptr}, {"low", -2, 0, nullptr}, {"mid", 0, 0, nullptr}},
     {"low", "mid", "high"}},
    {"NearerInFrontAtOneOrder",
     {{"near", 0, -1, nullptr}, {"far", 0, 3, nullptr}, {"middle", 0, 0, nullptr}},
     {"far", "middle", "near"}},
    {"OrderBeatsDepth", {{"nearLow", 0, -5, nullptr}, {"farHigh", 1, 5, nullptr}}, {"nearLow", "farHigh"}},
    {"LaterSiblingInFront", {{"a", 0, 0, nullptr}, {"b", 0, 0, nullptr}, {"c", 0, 0, nullptr}}, {"a", "b", "c"}},
    {"ChildAfterParentBeforeNextRoot",
     {{"root1", 0, 0, nullptr}, {"root2", 0, 0, nullptr}, {"child", 0, 0, "root1"}, {"grandchild", 0, 0, "child"}},
     {"root1", "child", "grandchild", "root2"}},
    {"DepthBeatsHierarchy", {{"parent", 0, 0, nullptr}, {"childBehind", 0, 1, "parent"}}, {"childBehind", "parent"}},
    {"NegativeZeroTiesWithZero",
     {{"minusZero", 0, -0.0f, nullptr}, {"plusZero", 0, 0.0f, nullptr}},
     {"minusZero", "plusZero"}},
};

class DrawOrders : public DrawOrderTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(DrawOrders, ItemsComeBackToFront) {
    const OrderCase& c = GetParam();
    for (const Placed& p : c.objects) {
        // Find must succeed here, since its result is used at once; a misspelt or later parent in
        // a case would break the test rather than fail it neatly.
        Transform* parent = p.parent ? GameObject::Find(p.parent)->transform() : nullptr;
        SpriteRenderer* sr = AddSprite(p.name, parent, p.sortingOrder);
        // AddSprite has put the object at the world origin, so only z changes. Setting the world
        // position keeps a parent's own depth from being added to the child's.
        Vector3 pos = sr->transform()->position();
        pos.z = p.z;
        sr->transform()->SetPosition(pos);
    }
    EXPECT_EQ(DrawnNames(RenderModel::Build()), c.expected);
}

// The case name becomes the end of the test name, so it has to be unique and made of characters
// GoogleTest accepts, without spaces.
INSTANTIATE_TEST_SUITE_P(Render, DrawOrders, ::testing::ValuesIn(kOrders),
                         [](const auto& info) { return std::string(info.param.name); });

// Both sprites share sorting order 0 and depth 0, which leaves the sibling index as the only thing
// that can order them. The second build must pick up the new index although no renderer was added
// or removed.
TEST_F(DrawOrderTest, SiblingIndexChangesReorderTies) {
    GameObject* parent = GameObject::Create("parent");
    AddSprite("a", parent->transform());
    SpriteRenderer* b = AddSprite("b", parent->transform());
    EXPECT_EQ(DrawnNames(RenderModel::Build()), (Names{"a", "b"}));
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(DrawnNames(RenderModel::Build()), (Names{"b", "a"}));
}

// Each hidden sprite fails for a different reason: component disabled, alpha 0, no sprite,
// inactive parent, destroyed. Two must remain, with the persistent object after the scene's own.
TEST_F(DrawOrderTest, OnlyVisibleRenderersAreListed) {
    AddSprite("shown");
    AddSprite("disabled")->SetEnabled(false);
    AddSprite("transparent")->color.a = 0;
    AddSprite("noSprite")->sprite = nullptr;
    GameObject* hiddenParent = GameObject::Create("hiddenParent");
    AddSprite("underHidden", hiddenParent->transform());
    hiddenParent->SetActive(false);
    SpriteRenderer* destroyed = AddSprite("destroyed");
    // No frame runs between this and the build, so a destroyed renderer has to drop out of the
    // list at once.
    Destroy(destroyed);
    GameObject* persistent = GameObject::Create("persistent");
    persistent->AddComponent<SpriteRenderer>()->sprite = SolidSprite(10, 10);
    DontDestroyOnLoad(persistent);
    EXPECT_EQ(DrawnNames(RenderModel::Build()), (Names{"shown", "persistent"}));
    // The child was active itself all along; activating the parent is enough to bring it back, at
    // its hierarchy place before the persistent object.
    hiddenParent->SetActive(true);
    EXPECT_EQ(DrawnNames(RenderModel::Build()), (Names{"shown", "underHidden", "persistent"}));
}

// The sorting orders run against creation order, so a list grouped by renderer kind or by age
// would fail. Each renderer also needs something to show: the mesh gets a triangle and the
// particle system gets particles without a frame being stepped. The three particles make one item,
// as the name appears once.
TEST_F(DrawOrderTest, EveryRendererKindSharesTheOrder) {
    GameObject* meshObject = GameObject::Create("mesh");
    auto mesh = Mesh::Create();
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 1, 2});
    meshObject->AddComponent<MeshFilter>()->mesh = mesh;
    meshObject->AddComponent<MeshRenderer>()->sortingOrder = 3;
    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 1, 0}});
    line->sortingOrder = 1;
    AddSprite("sprite", nullptr, 2);
    auto* particles = GameObject::Create("particles")->AddComponent<ParticleSystem>();
    particles->Emit(3);
    particles->sortingOrder = 0;
    EXPECT_EQ(DrawnNames(RenderModel::Build()), (Names{"particles", "line", "sprite", "mesh"}));
}

// Checks the order of the transform steps: flip, rotation, translation, then the parent's scale.
// The corners keep their indices under the mirrored parent, so their winding on screen turns from
// counter-clockwise to clockwise.
TEST_F(DrawOrderTest, SpriteQuadFollowsPivotScaleRotationAndFlip) {
    // 200 x 100 pixels at 100 per unit, pivot at the bottom left: a 2 x 1 box from the origin.
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetLocalScale(Vector3(-1, 2, 1));  // a mirrored, stretched parent
    SpriteRenderer* sr = AddSprite("s", parent->transform());
    sr->sprite = SolidSprite(200, 100, 100, Vector2(0, 0));
    sr->transform()->SetLocalPosition(Vector3(1, 0, 0));
    sr->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    const DrawList& list = RenderModel::Build();
    ASSERT_EQ(list.items.size(), 1u);
    std::vector<Vector3> corners = ItemCorners(list, list.items[0]);
    ASSERT_EQ(corners.size(), 4u);
    // Local (0,0) (2,0) (2,1) (0,1) → rotated (0,0) (0,2) (-1,2) (-1,0) → +x 1 → parent (-x, 2y).
    ExpectNear(corners[0], Vector3(-1, 0, 0));
    ExpectNear(corners[1], Vector3(-1, 4, 0));
    ExpectNear(corners[2], Vector3(0, 4, 0));
    ExpectNear(corners[3], Vector3(0, 0, 0));

    // The flip acts in the sprite's own space, before the rotation. Corner 1 goes from (2, 0) to
    // (-2, 0), rotates to (0, -2), moves to (1, -2), and the parent makes it (-1, -4).
    sr->flipX = true;
    corners = ItemCorners(RenderModel::Build(), RenderModel::Current().items[0]);
    // Mirrored around the pivot: local x runs to -2 instead.
    ExpectNear(corners[1], Vector3(-1, -4, 0));
}

// The border is left, bottom, right, top in pixels. At 100 pixels per unit the panel grows from 1
// x 1 to 4 x 2 units while the left and right columns stay 0.1 and 0.3 wide, leaving 3.6 for the
// middle one.
TEST_F(DrawOrderTest, SlicedSpriteKeepsItsCornersAtTheirSize) {
    auto texture = Texture2D::Create(100, 100);
    SpriteRenderer* sr = AddSprite("panel");
    sr->sprite = Sprite::Create(texture, Rect(0, 0, 100, 100), Vector2(0.5f, 0.5f), 100, Vector4(10, 20, 30, 40));
    sr->drawMode = ESpriteDrawMode::Sliced;
    sr->size = Vector2(4, 2);
    const DrawList& list = RenderModel::Build();
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& item = list.items[0];
    EXPECT_EQ(item.kind, EDrawItemKind::SlicedSprite);
    // A grid of 4 x 4 vertices stored row by row from the bottom, so row r, column c is vertex 4r
    // + c. Its 9 cells take two triangles each, which gives 9 * 6 = 54 indices.
    ASSERT_EQ(item.vertexCount, 16u);
    EXPECT_EQ(item.indexCount, 54u);
    auto vertices = list.VerticesOf(item);
    // Row 1, column 1: inner corner at the left and bottom borders (0.1 and 0.2 units in).
    ExpectNear(vertices[5].position, Vector3(-2 + 0.1f, -1 + 0.2f, 0));
    // Row 2, column 2: inner corner at the right and top borders.
    ExpectNear(vertices[10].position, Vector3(2 - 0.3f, 1 - 0.4f, 0));
    // Texture coordinates follow the borders in the picture and not the stretched size: 10 / 100
    // from the left, and 1 - 40 / 100 for the top one.
    EXPECT_NEAR(vertices[5].uv.x, 0.1f, 1e-6f);
    EXPECT_NEAR(vertices[10].uv.y, 0.6f, 1e-6f);
}

// A placeholder has no texture, so the item must carry the look itself. With the default centre
// pivot and 100 pixels per unit, 300 x 150 reaches 1.5 and 0.75 units from the origin.
TEST_F(DrawOrderTest, PlaceholderSpritesCarryTheirLook) {
    SpritePlaceholder look;
    look.shape = EPlaceholderShape::Ellipse;
    look.color = Color::red;
    look.size = Vector2(300, 150);
    look.label = "nurse";
    SpriteRenderer* sr = AddSprite("nurse");
    sr->sprite = Sprite::CreatePlaceholder(look);
    const DrawList& list = RenderModel::Build();
    ASSERT_EQ(list.items.size(), 1u);
    ASSERT_NE(list.items[0].placeholder, nullptr);
    EXPECT_EQ(list.items[0].placeholder->label, "nurse");
    EXPECT_EQ(list.items[0].placeholder->shape, EPlaceholderShape::Ellipse);
    EXPECT_EQ(list.items[0].texture, nullptr);
    const auto corners = ItemCorners(list, list.items[0]);
    ExpectNear(corners[0], Vector3(-1.5f, -0.75f, 0));
    ExpectNear(corners[2], Vector3(1.5f, 0.75f, 0));
}

// The mask is filed in list.masks and gives no item of its own. An item refers to its masks by
// index into that list, so the single mask is index 0.
TEST_F(DrawOrderTest, MasksShapeOnlyTheRenderersThatInteract) {
    GameObject* maskObject = GameObject::Create("mask");
    auto* mask = maskObject->AddComponent<SpriteMask>();
    mask->sprite = SolidSprite(50, 50);
    AddSprite("plain");
    AddSprite("inside")->maskInteraction = EMaskInteraction::VisibleInsideMask;
    AddSprite("outside")->maskInteraction = EMaskInteraction::VisibleOutsideMask;
    const DrawList& list = RenderModel::Build();
    ASSERT_EQ(list.masks.size(), 1u);
    EXPECT_EQ(list.masks[0].mask, mask);
    EXPECT_EQ(DrawnNames(list), (Names{"plain", "inside", "outside"}));
    EXPECT_EQ(list.items[0].maskCount, 0u);
    EXPECT_EQ(list.items[1].maskInteraction, EMaskInteraction::VisibleInsideMask);
    ASSERT_EQ(list.items[1].maskCount, 1u);
    EXPECT_EQ(list.MasksOf(list.items[1])[0], 0u);
    EXPECT_EQ(list.items[2].maskCount, 1u);

    // With the mask gone, what shows only inside masks vanishes and the rest draws plainly.
    maskObject->SetActive(false);
    // The inside sprite is gone, so the outside one moves up to index 1. Its interaction is
    // resolved to None in the item, while the renderer's own setting stays as it was.
    const DrawList& without = RenderModel::Build();
    EXPECT_EQ(DrawnNames(without), (Names{"plain", "outside"}));
    EXPECT_EQ(without.items[1].maskInteraction, EMaskInteraction::None);
}

// The range leaves out the back order and includes the front one, here (2, 5]. Orders 2 and 6 have
// no mask that applies to them, so sprites visible only inside masks disappear there.
TEST_F(DrawOrderTest, CustomMaskRangeCoversOrdersAboveBackUpToFront) {
    auto* mask = GameObject::Create("mask")->AddComponent<SpriteMask>();
    mask->sprite = SolidSprite(50, 50);
    mask->isCustomRangeActive = true;
    mask->backSortingOrder = 2;
    mask->frontSortingOrder = 5;
    for (int order : {2, 3, 5, 6}) {
        SpriteRenderer* sr = AddSprite("order" + std::to_string(order), nullptr, order);
        sr->maskInteraction = EMaskInteraction::VisibleInsideMask;
    }
    EXPECT_EQ(DrawnNames(RenderModel::Build()), (Names{"order3", "order5"}));
}

// Cameras are listed by ascending depth, so the one created second comes first. A culling mask has
// one bit per layer: 1 << 5 lets only layer 5 through, and 1 << 0 only layer 0.
TEST_F(DrawOrderTest, CamerasDrawByDepthAndCullByLayer) {
    Camera* front = AddCamera("front")->GetComponent<Camera>();
    front->depth = 1;
    front->cullingMask = 1 << 5;
    Camera* back = AddCamera("back", false)->GetComponent<Camera>();
    back->depth = -1;
    back->cullingMask = 1 << 0;
    AddSprite("world");
    AddSprite("overlay")->gameObject()->layer = 5;
    const DrawList& list = RenderModel::Build();
    ASSERT_EQ(list.cameras.size(), 2u);
    EXPECT_EQ(list.cameras[0].camera, back);
    EXPECT_EQ(DrawnNames(list, 0), (Names{"world"}));
    EXPECT_EQ(list.cameras[1].camera, front);
    EXPECT_EQ(DrawnNames(list, 1), (Names{"overlay"}));
}

// Never calls Build itself, so the list can only come from the render hook. The frame number shows
// that the empty list belongs to the latest frame.
TEST_F(DrawOrderTest, RenderPhaseRebuildsTheListEveryFrame) {
    AddCamera();
    SpriteRenderer* sr = AddSprite("s");
    StepFrames(1);
    EXPECT_EQ(RenderModel::Current().items.size(), 1u);
    sr->SetEnabled(false);
    StepFrames(1);
    EXPECT_TRUE(RenderModel::Current().items.empty());
    EXPECT_EQ(RenderModel::Current().frame, Time::frameCount());
}

// Once storage has grown to its working size, a frame must not touch the heap, even with sorting,
// masks, a changing mesh, a moving trail and live particles. Setup allocates freely because
// counting starts only after the warm-up.
TEST_F(DrawOrderTest, SteadyFramesBuildWithoutAllocating) {
    AddCamera();
    // Seven sorting orders and three depths over 200 sprites give the sort many ties as well as
    // real reordering.
    for (int i = 0; i < 200; ++i) AddSprite("s" + std::to_string(i), nullptr, i % 7, Vector3(i * 0.01f, 0, i % 3));
    auto* mask = GameObject::Create("mask")->AddComponent<SpriteMask>();
    mask->sprite = SolidSprite(10, 10);
    AddSprite("masked")->maskInteraction = EMaskInteraction::VisibleInsideMask;
    GameObject* meshObject = GameObject::Create("mesh");
    auto mesh = Mesh::Create();
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    mesh->SetTriangles({0, 1, 2, 2, 1, 3});
    meshObject->AddComponent<MeshFilter>()->mesh = mesh;
    meshObject->AddComponent<MeshRenderer>();
    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    GameObject* trailObject = GameObject::Create("trail");
    trailObject->AddComponent<TrailRenderer>()->time = 0.5f;
    auto* particles = GameObject::Create("particles")->AddComponent<ParticleSystem>();
    particles->main.startLifetime = 0.5f;
    particles->emission.rateOverTime = 40.0f;

    // One copy is made ahead of the counted loop and edited in place, so the test does not add
    // allocations of its own.
    std::vector<Vector3> moved = mesh->vertices();
    // Warm up past the trail's and particles' lifetimes, so their storage has reached its size.
    for (int f = 0; f < 90; ++f) {
        // Keeps the trail laying down points; a still object would not exercise its storage.
        trailObject->transform()->SetPosition(Vector3(std::sin(f * 0.3f), 0, 0));
        StepFrames(1);
    }
    Testing::AllocationCounter::Start();
    for (int f = 0; f < 60; ++f) {
        trailObject->transform()->SetPosition(Vector3(std::sin(f * 0.3f), 0, 0));
        // Changes the mesh's data but not its vertex count, so the storage it already has can be
        // used again.
        moved[3].x = 1.0f + 0.01f * static_cast<float>(f);
        mesh->SetVertices(moved);
        StepFrames(1);
    }
    EXPECT_EQ(Testing::AllocationCounter::Stop(), 0u);
    // Guards against passing with an empty scene: the 200 plain sprites alone would not be enough.
    EXPECT_GT(RenderModel::Current().items.size(), 200u);
}

}  // namespace
}  // namespace Engine
