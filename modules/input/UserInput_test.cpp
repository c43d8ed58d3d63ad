/*
 * Checks the touch target on its own and under scripted pointer input: the paddings taken from
 * each collider kind, the clamp at the screen edge, the choice of collider, the drawing order, and
 * registration with the manager. Tests that need settings in place when Awake() runs build the
 * object inactive and switch it on last; others add the component to an active object, where
 * Awake() runs at once. Pointer steps are only queued until Play() runs the frames, so positions
 * and journal entries are checked after it.
 */
#include "modules/input/UserInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "modules/input/InputTest.h"

namespace Tovix::Module::Input {
namespace {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Headless::HeadlessInput;
using Testing::InputTest;

class UserInputTest : public InputTest {};

// One row of the padding table: a scale, a collider to add, settings to change on the component,
// and the four paddings expected in world units.
struct PaddingCase {
    const char* name;
    Vector3 scale;
    std::function<void(GameObject*)> addCollider;
    std::function<void(UserInput&)> custom;
    float left, right, top, bottom;
    // Googletest finds this by argument-dependent lookup and prints the row's name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const PaddingCase& c, std::ostream* os) { *os << c.name; }
};

void Circle(GameObject* go, float r, Vector2 offset) {
    auto* c = go->AddComponent<Engine::CircleCollider2D>();
    c->radius = r;
    c->offset = offset;
}
void Box(GameObject* go, Vector2 size, Vector2 offset) {
    auto* b = go->AddComponent<Engine::BoxCollider2D>();
    b->size = size;
    b->offset = offset;
}
void Polygon(GameObject* go, std::vector<std::vector<Vector2>> paths, Vector2 offset) {
    auto* p = go->AddComponent<Engine::PolygonCollider2D>();
    p->paths = std::move(paths);
    p->offset = offset;
}

const PaddingCase PADDING_CASES[] = {
    {"circle: radius and offset by the larger scale",
     {2, 3, 1},
     [](GameObject* go) {
         // The larger scale, 3, applies to both axes: centre (0.3, -0.6) and radius 1.5. That puts
         // the edges 1.2 left, 1.8 right, 0.9 above and 2.1 below.
         Circle(go, 0.5f, {0.1f, -0.2f});
     },
     [](UserInput&) {},
     3 * 0.4f,
     3 * 0.6f,
     3 * 0.3f,
     3 * 0.7f},
    {"box: size and offset per axis",
     {1, 2, 1},
     [](GameObject* go) {
         // On x, 0.5 ± 1 at scale 1 runs from -0.5 to 1.5. On y, 0.25 ± 0.5 at scale 2 also runs
         // from -0.5 to 1.5.
         Box(go, {2, 1}, {0.5f, 0.25f});
     },
     [](UserInput&) {},
     0.5f,
     1.5f,
     1.5f,
     0.5f},
    {"polygon: its first point has the largest x",
     {1, 1, 1},
     [](GameObject* go) {
         // The first point has to update the maximum as well as the minimum. If it set only the
         // minimum, the 2 would be lost and the width would not come out as 3.
         Polygon(go, {{{2, 0}, {-1, 1}, {-1, -1}}}, {0, 0});
     },
     [](UserInput&) {},
     1.5f,
     1.5f,
     1,
     1},
    {"polygon: all paths count, as a box centred on the offset",
     {2, 1, 1},
     [](GameObject* go) {
         // Together the paths span x from -3 to 1, half width 2, and y from -1 to 1. Around offset
         // 0.5 at scale 2 that reaches 3 to the left and 5 to the right; the first path alone
         // would give a half width of 0.5.
         Polygon(go, {{{0, 0}, {1, 0}, {1, 1}}, {{-3, -1}, {-2, -1}, {-2, 0}}}, {0.5f, 0});
     },
     [](UserInput&) {},
     2 * (2 - 0.5f),
     2 * (2 + 0.5f),
     1,
     1},
    {"custom paddings are added, negative ones too",
     {1, 1, 1},
     [](GameObject* go) {
         Box(go, {1, 1}, {0, 0});
     },
     [](UserInput& u) {
         // The box contributes 0.5 on each side, so the right padding ends below zero and the
         // bottom one at exactly zero.
         u.customPaddingLeft = 0.25f;
         u.customPaddingRight = -0.75f;
         u.customPaddingTop = 1;
         u.customPaddingBottom = -0.5f;
     },
     0.75f,
     -0.25f,
     1.5f,
     0},
    {"a mirrored box has its sides swapped, not negative",
     {-1, 1, 1},
     [](GameObject* go) {
         // Unmirrored, the box would reach 0.5 left and 1.5 right; the negative x scale exchanges
         // the two.
         Box(go, {2, 2}, {0.5f, 0});
     },
     [](UserInput&) {},
     1.5f,
     0.5f,
     1,
     1},
};

class Paddings : public UserInputTest, public ::testing::WithParamInterface<PaddingCase> {};

TEST_P(Paddings, AreTheWorldDistancesFromThePositionToTheColliderEdges) {
    const PaddingCase& c = GetParam();
    GameObject* go = GameObject::Create("t");
    // Kept inactive until the scale, collider, useDrag and custom paddings are set, because
    // Awake() computes the paddings once. On an active object it would run inside AddComponent(),
    // before useDrag is on, and leave them at zero.
    go->SetActive(false);
    go->transform()->SetLocalScale(c.scale);
    c.addCollider(go);
    UserInput* u = go->AddComponent<UserInput>();
    u->useDrag = true;
    c.custom(*u);
    go->SetActive(true);
    EXPECT_NEAR(u->paddingLeft(), c.left, 1e-5f);
    EXPECT_NEAR(u->paddingRight(), c.right, 1e-5f);
    EXPECT_NEAR(u->paddingTop(), c.top, 1e-5f);
    EXPECT_NEAR(u->paddingBottom(), c.bottom, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(UserInput, Paddings, ::testing::ValuesIn(PADDING_CASES));

TEST_F(UserInputTest, APolygonStopsAtTheScreenEdgeByItsPadding) {
    GameObject* go = GameObject::Create("star");
    go->SetActive(false);
    Polygon(go, {{{2, 0}, {-1, 1}, {-1, -1}}}, {0, 0});
    UserInput* u = go->AddComponent<UserInput>();
    u->useDrag = true;
    go->SetActive(true);
    HeadlessInput::PressWorld({0, 0, 0});
    HeadlessInput::MoveWorld({30, 30, 0});
    Play();
    // The wish for 30 is cut on both axes. Half the view is 5 high and 5 * 16 / 9, about 8.89,
    // wide; less the paddings of 1.5 and 1 the object stops near (7.39, 4).
    EXPECT_NEAR(go->transform()->position().x, 5.0f * 16 / 9 - 1.5f, 1e-3f);
    EXPECT_NEAR(go->transform()->position().y, 5.0f - 1, 1e-3f);
}

TEST_F(UserInputTest, WithoutAColliderSetTheFirstCircleBoxOrPolygonIsTaken) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> add;
        EColliderType type;
    } cases[] = {
        {"circle before box",
         [](GameObject* go) {
             // The box goes on first, so the circle is chosen by kind and not by the order in
             // which the components were added.
             Box(go, {1, 1}, {}), Circle(go, 1, {});
         },
         EColliderType::Circle},
        {"box before polygon",
         [](GameObject* go) {
             Polygon(go, {{{0, 0}, {1, 0}, {0, 1}}}, {}), Box(go, {1, 1}, {});
         },
         EColliderType::Box},
        {"polygon alone",
         [](GameObject* go) {
             Polygon(go, {{{0, 0}, {1, 0}, {0, 1}}}, {});
         },
         EColliderType::Polygon},
        {"none: a circle is added", [](GameObject*) {}, EColliderType::Circle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create(c.name);
        c.add(go);
        // The object is active, so Awake() has already chosen the collider when AddComponent()
        // returns.
        UserInput* u = go->AddComponent<UserInput>();
        EXPECT_EQ(u->colliderType, c.type);
        ASSERT_NE(u->TouchCollider(), nullptr);
        // The collider has to sit on the object itself, which also covers the circle added when
        // there was none.
        EXPECT_EQ(u->TouchCollider()->gameObject(), go);
        if (c.type == EColliderType::Circle) {
            EXPECT_NE(dynamic_cast<Engine::CircleCollider2D*>(u->TouchCollider()), nullptr);
        }
    }
}

TEST_F(UserInputTest, TheZOrderComesFromTheOwnOrAnActiveChildsRenderer) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> build;
        int order;
    } cases[] = {
        {"own sprite renderer", [](GameObject* go) { go->AddComponent<Engine::SpriteRenderer>()->sortingOrder = 7; },
         7},
        {"own sprite renderer before a child's",
         [](GameObject* go) {
             go->AddComponent<Engine::SpriteRenderer>()->sortingOrder = 7;
             GameObject::Create("c", go->transform())->AddComponent<Engine::SpriteRenderer>()->sortingOrder = 9;
         },
         7},
        {"an inactive child is passed over",
         [](GameObject* go) {
             // The hidden child is created first, so a search that counted inactive children would
             // meet its 9 before the 4.
             GameObject* hidden = GameObject::Create("hidden", go->transform());
             hidden->AddComponent<Engine::SpriteRenderer>()->sortingOrder = 9;
             hidden->SetActive(false);
             GameObject::Create("shown", go->transform())->AddComponent<Engine::SpriteRenderer>()->sortingOrder = 4;
         },
         4},
        {"a sprite in a child before the own mesh",
         [](GameObject* go) {
             // The child's sprite gives 6 although the object has a mesh renderer of its own,
             // since both sprite lookups come before the mesh ones.
             go->AddComponent<Engine::MeshRenderer>()->sortingOrder = 3;
             GameObject::Create("c", go->transform())->AddComponent<Engine::SpriteRenderer>()->sortingOrder = 6;
         },
         6},
        {"a skeleton's mesh renderer",
         [](GameObject* go) { go->AddComponent<Engine::MeshRenderer>()->sortingOrder = 3; }, 3},
        {"nothing drawn", [](GameObject*) {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create(c.name);
        c.build(go);
        EXPECT_EQ(go->AddComponent<UserInput>()->GetZOrder(), c.order);
    }
}

TEST_F(UserInputTest, ColliderChangesOnTheWrongKindLogAndChangeNothing) {
    UserInput* box = MakeTarget("boxy", {0, 0, 0});
    box->ModifyCollsionRadius(3);
    EXPECT_TRUE(Logged("CircleCollider2D를 찾을수 없습니다 boxy"));
    box->ModifyCollisionSize(2, 3);
    // The matching call does take effect, which shows that the refusal above depends on the kind
    // of collider.
    EXPECT_EQ(box->GetComponent<Engine::BoxCollider2D>()->size, Vector2(2, 3));

    GameObject* go = GameObject::Create("round");
    // No collider is added by hand, so the circle tested here is the one AttachCollider() creates.
    UserInput* circle = go->AddComponent<UserInput>();
    circle->ModifyCollisionSize(2, 3);
    EXPECT_TRUE(Logged("BoxCollider2D 찾을수 없습니다 round"));
    circle->ModifyCollsionRadius(3);
    EXPECT_FLOAT_EQ(go->GetComponent<Engine::CircleCollider2D>()->radius, 3.0f);
    // useDrag is off, so Awake() left the paddings at zero, and a radius of 3 would show up here
    // if the change had refreshed them.
    EXPECT_FLOAT_EQ(circle->paddingLeft(), 0.0f) << "neither recomputes the paddings";
}

TEST_F(UserInputTest, RegistersWhileEnabledWhateverItsInteractableFlag) {
    UserInput* t = MakeTarget("t", {0, 0, 0});
    EXPECT_EQ(Manager()->targets().size(), 1u);
    // Disabling the component and, further down, deactivating its object both go through
    // OnDisable(). SetInteractable() reaches the same target list without disabling anything.
    t->SetEnabled(false);
    EXPECT_TRUE(Manager()->targets().empty());
    t->SetEnabled(true);
    t->SetInteractable(false);
    EXPECT_TRUE(Manager()->targets().empty());
    EXPECT_FALSE(t->Interactable());
    t->SetInteractable(true);
    EXPECT_EQ(Manager()->targets().size(), 1u);
    t->gameObject()->SetActive(false);
    EXPECT_TRUE(Manager()->targets().empty());
}

TEST_F(UserInputTest, TheStartPositionIsWhereItCameAliveUntilSavedAgain) {
    UserInput* t = MakeTarget("t", {1, 2, 3});
    // The pointer is at z = 0 while the target lies at z = 3; the final check also shows that
    // dragging keeps the target's own depth.
    HeadlessInput::PressWorld({1, 2, 0});
    HeadlessInput::MoveWorld({2, 2, 0});
    HeadlessInput::ReleaseWorld({2, 2, 0});
    Play();
    // The drag has moved the object by 1 on x, yet the stored start stays until
    // SaveStartPosition() is called.
    EXPECT_EQ(t->StartPosition, Vector3(1, 2, 3));
    t->SaveStartPosition();
    EXPECT_EQ(t->StartPosition, Vector3(2, 2, 3));
}

TEST_F(UserInputTest, RemoveAllListenersSilencesTheCodeAddedHandlers) {
    UserInput* t = MakeTarget("t", {0, 0, 0});
    // Removes the three journal handlers that MakeTarget() attached, so an empty journal after the
    // gesture means none of them ran.
    t->RemoveAllListeners();
    HeadlessInput::PressWorld({0, 0, 0});
    HeadlessInput::MoveWorld({1, 0, 0});
    HeadlessInput::ReleaseWorld({1, 0, 0});
    Play();
    EXPECT_TRUE(Drain().empty());
    EXPECT_NEAR(t->transform()->position().x, 1.0f, 1e-3f) << "the drag itself still works";
}

}  // namespace
}  // namespace Tovix::Module::Input
