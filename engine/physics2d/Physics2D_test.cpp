/*
 * Checks how a point query chooses among overlapping boxes: by depth, then by place in the
 * hierarchy, and without those that are disabled, hidden or destroyed. The boxes come from one
 * helper and overlap at the queried point, so the order of preference alone decides. A last test
 * covers the gravity reset.
 */
#include "engine/physics2d/Physics2D.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2DModule.h"
#include "engine/testing/EngineTest.h"

namespace Engine {
namespace {

class Physics2DTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallPhysics2D();
    }
    static BoxCollider2D* Box(const std::string& name, const Vector3& position, Transform* parent = nullptr) {
        GameObject* go = parent ? GameObject::Create(name, parent) : GameObject::Create(name);
        // A world position, set after parenting, so the given z is the depth compared whatever the
        // parent's pose.
        go->transform()->SetPosition(position);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = Vector2(2, 2);
        return box;
    }
};

// The boxes are created out of depth order, so creation order cannot give the right answer. The
// point lies in all three: front spans x -0.5..1.5 and middle spans y -0.5..1.5.
TEST_F(Physics2DTest, NearestTheCameraWins) {
    Box("back", {0, 0, 5});
    Box("front", {0.5f, 0, -1});
    Box("middle", {0, 0.5f, 0});
    Collider2D* hit = Physics2D::OverlapPoint(Vector2(0.2f, 0.2f));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "front");
    std::vector<Collider2D*> all;
    ASSERT_EQ(Physics2D::OverlapPointAll(Vector2(0.2f, 0.2f), all), 3);
    EXPECT_EQ(all[1]->name(), "middle");
    EXPECT_EQ(all[2]->name(), "back");
}

// The order is firstRoot, group, child, grandchild, lastChild. After the move, child and its
// grandchild come behind lastChild, so the grandchild is the latest.
TEST_F(Physics2DTest, AtOneDepthTheLatestInTheHierarchyWins) {
    Box("firstRoot", {0, 0, 0});
    GameObject* group = GameObject::Create("group");
    Box("child", {0, 0, 0}, group->transform());
    Box("grandchild", {0, 0, 0}, GameObject::Find("group/child")->transform());
    Box("lastChild", {0, 0, 0}, group->transform());
    EXPECT_EQ(Physics2D::OverlapPoint(Vector2(0, 0))->name(), "lastChild");
    // Moving the first sibling to the end puts it on top.
    GameObject::Find("group/child")->transform()->SetAsLastSibling();
    EXPECT_EQ(Physics2D::OverlapPoint(Vector2(0, 0))->name(), "grandchild");
}

// The three that must be skipped are nearer than the visible one at z 2, so one of them would win
// if it still counted.
TEST_F(Physics2DTest, CollidersThatAreNotThereAreNeverPicked) {
    Box("off", {0, 0, -5})->SetEnabled(false);
    GameObject* hidden = GameObject::Create("hidden");
    Box("underHidden", {0, 0, -4}, hidden->transform());
    hidden->SetActive(false);
    Destroy(Box("gone", {0, 0, -3})->gameObject());
    Box("visible", {0, 0, 2});
    EXPECT_EQ(Physics2D::OverlapPoint(Vector2(0, 0))->name(), "visible");
    EXPECT_EQ(Physics2D::OverlapPoint(Vector2(5, 5)), nullptr);
}

TEST_F(Physics2DTest, GravityComesBackAfterAReset) {
    Physics2D::gravity = Vector2(0, -1);
    // Runs the reset action that InstallPhysics2D registered during SetUp.
    ResetEngine();
    EXPECT_EQ(Physics2D::gravity, Physics2D::DEFAULT_GRAVITY);
}

}  // namespace
}  // namespace Engine
