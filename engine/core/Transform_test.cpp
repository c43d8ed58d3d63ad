/*
 * Exercises Transform through real GameObjects: world and local poses, reparenting, cached world
 * values, sibling order, lookup by path and the swap of one kind of transform for another. The
 * pose table feeds one parameterized test, while the hierarchy edits run as a table inside a
 * single test, each edit followed by a walk that compares sibling indices with actual places.
 * Results are read back through the getters, so a world pose is checked after the parent chain has
 * been applied. The transform swap compares vectors exactly; the other tests allow a small
 * tolerance.
 */
#include "engine/core/Transform.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/EngineTest.h"

namespace Engine {
namespace {

class TransformTest : public Testing::EngineTest {};

// Compares axis by axis, so a failure shows which one is off. The tolerance absorbs rounding in
// rotations, where a quarter turn can leave a tiny remainder in place of zero.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct PoseCase {
    const char* name;
    Vector3 parentPos;
    float parentAngle;
    Vector3 parentScale;
    Vector3 childLocal;
    Vector3 expectedWorld;
    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // struct's bytes.
    friend void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.name; }
};

class TransformPoses : public TransformTest, public ::testing::WithParamInterface<PoseCase> {};

// Checks local to world, world back to local, and a world position set on a child whose local
// value must be solved for. The last step is one unit along world x, which is a different local
// offset once the parent is rotated, scaled or mirrored.
TEST_P(TransformPoses, WorldFollowsParentAndRoundTrips) {
    const auto& c = GetParam();
    auto* p = GameObject::Create("p");
    p->transform()->SetPosition(c.parentPos);
    p->transform()->SetLocalEulerAngles(Vector3(0, 0, c.parentAngle));
    p->transform()->SetLocalScale(c.parentScale);
    auto* child = GameObject::Create("c", p->transform());
    child->transform()->SetLocalPosition(c.childLocal);
    ExpectNear(child->transform()->position(), c.expectedWorld);
    ExpectNear(p->transform()->InverseTransformPoint(c.expectedWorld), c.childLocal);
    child->transform()->SetPosition(c.expectedWorld + Vector3(1, 0, 0));
    ExpectNear(child->transform()->position(), c.expectedWorld + Vector3(1, 0, 0));
}

// The parent scales a point, then rotates it, then moves it. In RotatedScaledMoved the local
// (1,0,0) scales to (2,0,0), turns 90 degrees about z to (0,2,0) and moves by (1,1,0) to (1,3,0).
// MirroredX gives 2 * -1 + 1 = -1.
const PoseCase kPoses[] = {
    {"Translated", {2, 3, 0}, 0, {1, 1, 1}, {1, 0, 0}, {3, 3, 0}},
    {"Rotated90", {0, 0, 0}, 90, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
    {"ScaledNonUniform", {0, 0, 0}, 0, {2, 3, 1}, {1, 1, 0}, {2, 3, 0}},
    {"MirroredX", {1, 0, 0}, 0, {-1, 1, 1}, {2, 0, 0}, {-1, 0, 0}},
    {"RotatedScaledMoved", {1, 1, 0}, 90, {2, 2, 1}, {1, 0, 0}, {1, 3, 0}},
};
// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Core, TransformPoses, ::testing::ValuesIn(kPoses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
    auto* p = GameObject::Create("p");
    p->transform()->SetPosition(Vector3(5, 0, 0));
    p->transform()->SetLocalScale(Vector3(2, 2, 1));
    auto* a = GameObject::Create("a");
    a->transform()->SetPosition(Vector3(1, 1, 0));
    a->transform()->SetParent(p->transform(), true);
    ExpectNear(a->transform()->position(), Vector3(1, 1, 0));
    // Keeping the world pose turns the local scale into 1 / 2 = 0.5 on x and y, which cancels the
    // parent's 2.
    ExpectNear(a->transform()->localScale(), Vector3(0.5f, 0.5f, 1));
    auto* b = GameObject::Create("b");
    b->transform()->SetPosition(Vector3(1, 1, 0));
    b->transform()->SetParent(p->transform(), false);
    ExpectNear(b->transform()->localPosition(), Vector3(1, 1, 0));
    // With local values kept the parent applies on top: x is 5 + 2 * 1 = 7 and y is 0 + 2 * 1 = 2.
    ExpectNear(b->transform()->position(), Vector3(7, 2, 0));
}

TEST_F(TransformTest, EulerZReadsBackInZeroTo360) {
    auto* a = GameObject::Create("a");
    a->transform()->SetLocalEulerAngles(Vector3(0, 0, -90));
    // -90 + 360 = 270 is the same turn, expressed inside the range the getter reports.
    EXPECT_NEAR(a->transform()->localEulerAngles().z, 270, 1e-3);
}

TEST_F(TransformTest, MovingAParentMovesCachedChildren) {
    auto* p = GameObject::Create("p");
    auto* c = GameObject::Create("c", p->transform());
    auto* g = GameObject::Create("g", c->transform());
    g->transform()->SetLocalPosition(Vector3(1, 0, 0));
    // Reading here lets the world position be cached before the moves. Without it the later checks
    // could pass even if a move failed to refresh the grandchild.
    ExpectNear(g->transform()->position(), Vector3(1, 0, 0));
    p->transform()->SetPosition(Vector3(0, 5, 0));
    ExpectNear(g->transform()->position(), Vector3(1, 5, 0));
    c->transform()->SetLocalPosition(Vector3(1, 0, 0));
    ExpectNear(g->transform()->position(), Vector3(2, 5, 0));
}

TEST_F(TransformTest, SiblingOrderAndFind) {
    auto* p = GameObject::Create("p");
    auto* a = GameObject::Create("a", p->transform());
    auto* b = GameObject::Create("b", p->transform());
    auto* c = GameObject::Create("c", p->transform());
    // The order becomes c, a, b, which puts a at index 1.
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), c->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    // An index past the end is clamped to the last place, so the order becomes c, b, a.
    a->transform()->SetSiblingIndex(99);
    EXPECT_EQ(p->transform()->GetChild(2), a->transform());
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(p->transform()->GetChild(5), nullptr);
    GameObject::Create("deep", b->transform());
    EXPECT_NE(p->transform()->Find("b/deep"), nullptr);
    EXPECT_EQ(p->transform()->Find("b/none"), nullptr);
}

// Every object's sibling index is its place among its parent's children, or among its scene's
// roots, after any edit of the hierarchy.
void ExpectIndicesMatchPlaces() {
    // Walks the trees with an explicit stack. The visiting order doesn't matter, since a child is
    // compared only with its place under its own parent.
    std::vector<const Transform*> pending;
    for (const Scene* scene : {SceneManager::GetActiveScene(), SceneManager::GetPersistentScene()}) {
        if (!scene) continue;
        const auto& roots = scene->GetRootGameObjects();
        for (size_t i = 0; i < roots.size(); ++i) {
            EXPECT_EQ(roots[i]->transform()->GetSiblingIndex(), static_cast<int>(i)) << roots[i]->name();
            pending.push_back(roots[i]->transform());
        }
    }
    while (!pending.empty()) {
        const Transform* t = pending.back();
        pending.pop_back();
        for (int i = 0; i < t->childCount(); ++i) {
            EXPECT_EQ(t->GetChild(i)->GetSiblingIndex(), i) << t->GetChild(i)->name();
            pending.push_back(t->GetChild(i));
        }
    }
}

struct SiblingEditCase {
    const char* name;
    // A plain function pointer holds no state, so the lambdas must capture nothing. o[4] is c0 and
    // o[8] is c4.
    void (*edit)(std::vector<GameObject*>& objects);  // objects: roots r0..r3, children c0..c4 of r1
};

TEST_F(TransformTest, SiblingIndicesFollowEveryEditOfTheHierarchy) {
    // as_built edits nothing and so checks the indices that creation assigns. middle_moves puts
    // c2, which is o[6], at index 1 and gives c0, c2, c1, c3, c4.
    const SiblingEditCase cases[] = {
        {"as_built", [](std::vector<GameObject*>&) {}},
        {"first_child_to_the_end", [](std::vector<GameObject*>& o) { o[4]->transform()->SetAsLastSibling(); }},
        {"last_child_to_the_front", [](std::vector<GameObject*>& o) { o[8]->transform()->SetAsFirstSibling(); }},
        {"middle_moves", [](std::vector<GameObject*>& o) { o[6]->transform()->SetSiblingIndex(1); }},
        {"child_destroyed", [](std::vector<GameObject*>& o) { Destroy(o[5]); }},
        {"root_destroyed", [](std::vector<GameObject*>& o) { Destroy(o[0]); }},
        {"child_becomes_root", [](std::vector<GameObject*>& o) { o[5]->transform()->SetParent(nullptr); }},
        {"root_becomes_child", [](std::vector<GameObject*>& o) { o[2]->transform()->SetParent(o[1]->transform()); }},
        {"child_changes_parent", [](std::vector<GameObject*>& o) { o[6]->transform()->SetParent(o[3]->transform()); }},
        {"root_survives_loads", [](std::vector<GameObject*>& o) { DontDestroyOnLoad(o[2]); }},
        {"children_detached", [](std::vector<GameObject*>& o) { o[1]->transform()->DetachChildren(); }},
        {"new_child_added", [](std::vector<GameObject*>& o) { GameObject::Create("late", o[1]->transform()); }},
    };
    for (const SiblingEditCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GameObject*> objects;
        for (int i = 0; i < 4; ++i) objects.push_back(GameObject::Create("r" + std::to_string(i)));
        for (int i = 0; i < 5; ++i)
            objects.push_back(GameObject::Create("c" + std::to_string(i), objects[1]->transform()));
        c.edit(objects);
        ExpectIndicesMatchPlaces();
        // Destroys this case's objects so that they don't mix with the next case's roots; the
        // frame step then frees them.
        for (GameObject* root : LoadedRootObjects()) Destroy(root);
        StepFrames(1);
    }
}

TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused) {
    auto* p = GameObject::Create("p");
    auto* c = GameObject::Create("c", p->transform());
    // c already hangs under p, so this link would close a loop. p has to stay a root, with one
    // error logged.
    p->transform()->SetParent(c->transform());
    EXPECT_EQ(p->transform()->parent(), nullptr);
    EXPECT_EQ(CountLogged(ELogType::Error), 1);
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

class WideTransform : public Transform {
public:
    float width = 100;
};

// The new transform has to take over what hung on the old one: place, parent, children and local
// values. go sits between first and last, so a newcomer that was merely appended would show up at
// index 2 instead of 1.
TEST_F(TransformTest, AddingAKindOfTransformReplacesItInPlace) {
    auto* p = GameObject::Create("p");
    GameObject::Create("first", p->transform());
    auto* go = GameObject::Create("go", p->transform());
    GameObject::Create("last", p->transform());
    auto* kid = GameObject::Create("kid", go->transform());
    go->transform()->SetLocalPosition(Vector3(3, 4, 0));
    // Watches the old transform, which must read as empty right after the swap, while its memory
    // still exists.
    Ref<Transform> old(go->transform());
    auto* wide = go->AddComponent<WideTransform>();
    EXPECT_FALSE(old);
    EXPECT_EQ(go->transform(), wide);
    EXPECT_EQ(go->GetComponent<Transform>(), wide);
    EXPECT_EQ(wide->GetSiblingIndex(), 1);
    EXPECT_EQ(wide->parent(), p->transform());
    EXPECT_EQ(kid->transform()->parent(), wide);
    EXPECT_EQ(wide->localPosition(), Vector3(3, 4, 0));
    StepFrames(1);  // the old transform is freed; nothing may still point at it
    EXPECT_EQ(kid->transform()->position(), Vector3(3, 4, 0));
}

}  // namespace
}  // namespace Engine
