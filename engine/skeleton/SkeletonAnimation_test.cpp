// The scene components: a skeleton's life on inactive and disabled objects, rebuilding, data from
// scene fields, code-driven bones and bone followers.
#include "engine/skeleton/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/SkeletonDataLibrary.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonTesting.h"

namespace Engine {
namespace {

using Lines = std::vector<std::string>;
using Testing::NotificationLog;
using Testing::SkeletonFixture;

// Expected log lines begin with a frame number that counts every stepped frame of the test,
// including those in which the skeleton is idle. A step is 1/60 s of game time, so something keyed
// 0.25 s into an animation first applied on frame 1 is logged on frame 15.
class SkeletonComponentTest : public Testing::SkeletonTest {};

// Reads the live slot, so it shows the result of skins and attachments set so far without stepping
// a frame. The skeleton must have a "shirt" slot, because the lookup result is dereferenced
// directly; an empty slot gives "(none)".
std::string ShirtOf(SkeletonAnimation* sk) {
    const AttachmentData* a = sk->skeleton().FindSlot("shirt")->attachment;
    return a != nullptr ? a->regionName : "(none)";
}

TEST_F(SkeletonComponentTest, InactiveObjectHoldsItsSkeletonAndRunsOnceShown) {
    GameObject* go = GameObject::Create("patient");
    go->SetActive(false);
    auto* sk = go->AddComponent<SkeletonAnimation>();
    sk->SetSkeletonDataAsset(SkeletonFixture("doctor.json"));
    auto* log = go->AddComponent<NotificationLog>();
    log->Listen(sk);

    // No frame has run and the object has never been active, so these calls have to work on a
    // skeleton built on demand. The asserts stop the test before GetCurrent(0) is dereferenced
    // further down.
    ASSERT_TRUE(sk->valid());
    ASSERT_NE(sk->SetAnimation(0, "talk", false), nullptr);
    EXPECT_TRUE(sk->SetSkin("red"));
    EXPECT_EQ(ShirtOf(sk), "shirt_red");
    // Thirty frames pass without advancing the track and without delivering the start that
    // SetAnimation caused; that start stays pending.
    StepFrames(30);
    EXPECT_DOUBLE_EQ(sk->GetCurrent(0)->trackTime, 0.0);
    EXPECT_TRUE(log->lines.empty());

    go->SetActive(true);
    StepFrames(1);
    // The pending start comes out on the first active frame, 31, together with the event talk has
    // at its beginning. Track time is one step, not 31, so hidden time is not caught up.
    EXPECT_EQ(log->lines, (Lines{"31 start talk", "31 event talk:say"}));
    EXPECT_NEAR(sk->GetCurrent(0)->trackTime, 1.0 / 60, 1e-9);
}

TEST_F(SkeletonComponentTest, DisabledSkeletonDoesNotAdvanceButTakesWhatIsSet) {
    SkeletonAnimation* sk = MakeSkeleton();
    sk->SetAnimation(0, "talk", false);
    StepFrames(10);
    sk->SetEnabled(false);
    StepFrames(60);
    // Ten enabled frames count and the sixty disabled ones do not: 10/60 s, not 70/60 s.
    EXPECT_NEAR(sk->GetCurrent(0)->trackTime, 10.0 / 60, 1e-9);
    // The track switches to joy at once, as CurrentAnimationName shows below, while the
    // notifications about the switch wait until the component runs again.
    sk->SetAnimation(0, "joy", false);
    StepFrames(10);
    EXPECT_EQ(log->lines, (Lines{"1 start talk", "1 event talk:say"}));
    EXPECT_EQ(sk->CurrentAnimationName(0), "joy");

    sk->SetEnabled(true);
    StepFrames(15);
    // Frames 1-10 ran, 11-80 were disabled, so 81 is the first to deliver: the old entry's
    // interrupt and end come before the new entry's start. Joy's jump is 0.25 s in, the 15th frame
    // counted from 81, hence 95.
    EXPECT_EQ(log->lines, (Lines{"1 start talk", "1 event talk:say", "81 interrupt talk", "81 end talk", "81 start joy",
                                 "95 event joy:jump"}));
}

TEST_F(SkeletonComponentTest, ReinitialisingKeepsListenersAndRendererSettings) {
    GameObject* go = GameObject::Create("doctor");
    auto* sk = go->AddComponent<SkeletonAnimation>();
    sk->animationName = "idle";
    sk->loop = true;
    sk->sortingOrder = 7;
    auto* log = go->AddComponent<NotificationLog>();
    sk->SetSkeletonDataAsset(SkeletonFixture("doctor.json"));
    // Listening begins after the data is set, yet the start is still heard, because notifications
    // are raised in the frame step and not at the moment an animation is set.
    log->Listen(sk);
    StepFrames(10);
    EXPECT_EQ(log->lines, (Lines{"1 start idle"}));

    // The tint is changed on the live skeleton while the component's own `color` field stays
    // white, so the 0.5 expected after the rebuild can come only from carrying over the old
    // instance's tint.
    sk->skeleton().color.a = 0.5f;
    sk->initialSkinName = "blue";
    sk->Initialize(true);
    EXPECT_EQ(ShirtOf(sk), "shirt_blue");
    EXPECT_EQ(sk->CurrentAnimationName(0), "idle");
    EXPECT_DOUBLE_EQ(sk->GetCurrent(0)->trackTime, 0.0);
    EXPECT_FLOAT_EQ(sk->skeleton().color.a, 0.5f);
    EXPECT_EQ(sk->sortingOrder, 7);
    // A fresh state: the old idle neither ends nor completes; the new one is heard by the same
    // listeners and completes a full second after the rebuild.
    StepFrames(61);
    // The new idle first runs on frame 11. Its blink comes on its 30th frame (11 + 29 = 40) and
    // its completion on its 60th (70); had the old state survived, the blink would have come on
    // frame 30.
    EXPECT_EQ(log->lines, (Lines{"1 start idle", "11 start idle", "40 event idle:blink", "70 complete idle"}));
}

TEST_F(SkeletonComponentTest, SwappingDataRebuildsFromTheNewData) {
    SkeletonAnimation* sk = MakeSkeleton();
    sk->SetAnimation(0, "idle", true);
    StepFrames(5);
    // Parsed directly, without going through the library, so this also covers data handed over as
    // an object.
    SkeletonLoadResult other = SkeletonJson::ReadFile(SkeletonFixture("curves.json"));
    ASSERT_TRUE(other) << other.error;
    sk->SetSkeletonData(other.data);
    EXPECT_EQ(sk->skeletonData().name, "curves");
    EXPECT_NE(sk->FindBone("b"), nullptr);
    // Idle belonged to the discarded state, so track 0 is empty after the swap; the new skeleton
    // plays nothing until it is told to.
    EXPECT_EQ(sk->GetCurrent(0), nullptr);
    ASSERT_NE(sk->SetAnimation(0, "linear", false), nullptr);
    // Sixty frames are one second, which brings "linear" to its end exactly once and leaves the
    // bone on its last value.
    StepFrames(60);
    EXPECT_EQ(log->Count("complete linear"), 1);
    EXPECT_NEAR(sk->skeleton().FindBone("b")->x, 101.0f, 1e-4);
}

TEST_F(SkeletonComponentTest, UnreadableFileLogsOnceAndLeavesAnEmptySkeleton) {
    SkeletonAnimation* sk = MakeSkeleton("broken_missing_parent.json");
    EXPECT_FALSE(sk->valid());
    EXPECT_TRUE(LoggedContaining("broken_missing_parent.json\": bone \"arm\": parent bone \"hip\" not found"));
    // A forced rebuild asks for the same path again. The library remembers the failed load, so the
    // file is not read a second time and the error count stays at one.
    sk->Initialize(true);
    EXPECT_EQ(CountLogged(ELogType::Error), 1);
    // The component stands on the empty skeleton, which has no animations, so the name is unknown
    // and no entry is made. Stepping it must still work.
    EXPECT_EQ(sk->SetAnimation(0, "idle", true), nullptr);
    StepFrames(5);
    EXPECT_TRUE(sk->skeleton().bones().empty());

    SkeletonAnimation* missing = MakeSkeleton("no_such_skeleton", "ghost");
    EXPECT_FALSE(missing->valid());
    EXPECT_TRUE(LoggedContaining("no_such_skeleton\": not found"));
}

TEST_F(SkeletonComponentTest, SceneFieldsAloneBringTheSkeleton) {
    // As the scene loader does it: construct by type name, write fields, attach.
    const TypeInfo* type = TypeRegistry::Instance().Find("SkeletonAnimation");
    ASSERT_NE(type, nullptr);
    // The component exists here without a game object, and its fields are filled through their
    // reflected addresses. The asset path is given without an extension, so the library has to add
    // ".json".
    std::unique_ptr<Component> made = type->create();
    *static_cast<std::string*>(type->FindField("skeletonDataAsset")->address(*made)) = SkeletonFixture("doctor");
    *static_cast<std::string*>(type->FindField("animationName")->address(*made)) = "talk";
    *static_cast<std::string*>(type->FindField("initialSkinName")->address(*made)) = "red";
    GameObject* go = GameObject::Create("doctor");
    // Attaching is what builds the skeleton: the checks that follow see animation, skin and first
    // pose with no frame stepped.
    auto* sk = static_cast<SkeletonAnimation*>(go->AttachComponent(std::move(made)));
    EXPECT_EQ(sk->CurrentAnimationName(0), "talk");
    EXPECT_EQ(ShirtOf(sk), "shirt_red");
    EXPECT_EQ(sk->skeleton().FindSlot("mouth")->attachment->name, "mouth_open");  // talk's first frame at once

    const TypeInfo* graphic = TypeRegistry::Instance().Find("SkeletonGraphic");
    ASSERT_NE(graphic, nullptr);
    EXPECT_TRUE(graphic->IsA(type));
    EXPECT_NE(graphic->FindField("timeScale"), nullptr);
    const TypeInfo* follower = TypeRegistry::Instance().Find("BoneFollower");
    ASSERT_NE(follower, nullptr);
    EXPECT_NE(follower->FindField("boneName"), nullptr);
}

TEST_F(SkeletonComponentTest, UiSkeletonRaisesTheSameNotifications) {
    GameObject* go = GameObject::Create("mascot");
    auto* sk = go->AddComponent<SkeletonGraphic>();
    sk->SetSkeletonDataAsset(SkeletonFixture("doctor.json"));
    auto* log = go->AddComponent<NotificationLog>();
    log->Listen(sk);
    sk->SetAnimation(0, "joy", false);
    // Delay 0 queues idle to follow joy's end. Joy lasts 0.5 s, so on frame 30 it completes and
    // ends and idle starts in that same frame; idle's blink and completion follow 30 and 60 frames
    // later.
    sk->AddAnimation(0, "idle", true, 0);
    StepFrames(90);
    EXPECT_EQ(log->lines, (Lines{"1 start joy", "15 event joy:jump", "30 complete joy", "30 end joy", "30 start idle",
                                 "60 event idle:blink", "90 complete idle"}));
}

TEST_F(SkeletonComponentTest, CodeWrittenBoneValuesStayWhereNoAnimationKeysThem) {
    SkeletonAnimation* sk = MakeSkeleton();
    sk->SetAnimation(0, "idle", true);
    // These pointers are kept across frames, which holds as long as the skeleton is not rebuilt,
    // since a rebuild replaces the instance that owns the bones.
    Bone* eye = sk->FindBone("eye");
    Bone* body = sk->FindBone("body");
    // Posing does not reset bones to their setup values, so a value written once persists until an
    // animation keys that same property.
    eye->x = 0.3f;
    eye->y = 0.25f;
    sk->FindBone("head")->scaleX = 1.2f;
    body->x = 0.2f;          // idle keys only the body's rotation
    body->rotation = 45.0f;  // ... which it takes back
    StepFrames(45);
    EXPECT_FLOAT_EQ(eye->x, 0.3f);
    EXPECT_FLOAT_EQ(eye->y, 0.25f);
    EXPECT_FLOAT_EQ(sk->FindBone("head")->scaleX, 1.2f);
    EXPECT_FLOAT_EQ(body->x, 0.2f);
    EXPECT_NEAR(body->rotation, 5.0f, 1e-3);  // 0.75 s: half-way down the eased sway
    // World poses are recomputed after posing: the eye rides the swaying body.
    const Vector2 expected = sk->FindBone("head")->LocalToWorld({0.3f, 0.25f});
    EXPECT_NEAR(eye->worldX, expected.x, 1e-5);
    EXPECT_NEAR(eye->worldY, expected.y, 1e-5);
}

TEST_F(SkeletonComponentTest, EyesPutOnAWorldPointThroughTheObjectsTransform) {
    SkeletonAnimation* sk = MakeSkeleton();
    sk->transform()->SetPosition(Vector3(3, -1, 0));
    sk->transform()->SetLocalScale(Vector3(-2, 2, 1));
    // Runs a frame first so that the conversion below works from posed bones.
    StepFrames(1);
    Bone* eye = sk->FindBone("eye");
    const Vector3 tool(2.0f, 2.5f, 0);
    // Two conversions: world to skeleton space through the object, then to the eye's parent space,
    // in which x and y are stored. With position (3, -1) and scale (-2, 2), the point (2, 2.5)
    // becomes (0.5, 1.75) in skeleton space; the negative scale checks mirroring.
    const Vector2 local = eye->WorldToParent(sk->WorldToSkeleton(tool));
    eye->x = local.x;
    eye->y = local.y;
    // Writing x and y does not move the bone's world pose; the next step recomputes it.
    StepFrames(1);
    const Vector3 at = sk->GetBoneWorldPosition(*eye);
    EXPECT_NEAR(at.x, tool.x, 1e-4);
    EXPECT_NEAR(at.y, tool.y, 1e-4);
}

class BoneFollowerTest : public Testing::SkeletonTest {
protected:
    void SetUp() override {
        SkeletonTest::SetUp();
        sk = MakeSkeleton();
        sk->transform()->SetPosition(Vector3(3, -1, 0));
        sk->transform()->SetLocalScale(Vector3(2, 2, 1));
        GameObject* go = GameObject::Create("badge");
        // Starts at z 5, away from the skeleton's z 0, so a test can tell from z alone whether the
        // follower has written the position.
        go->transform()->SetPosition(Vector3(0, 0, 5));
        follower = go->AddComponent<BoneFollower>();
    }
    SkeletonAnimation* sk = nullptr;
    BoneFollower* follower = nullptr;
};

TEST_F(BoneFollowerTest, KeepsItsObjectOnTheBoneEveryFrame) {
    follower->SetBone(sk, "eye");
    StepFrames(1);
    // Setup eye at (0.1, 1.7), through the object's scale 2 and position (3, -1).
    Vector3 p = follower->transform()->position();
    EXPECT_NEAR(p.x, 3.2f, 1e-5);
    EXPECT_NEAR(p.y, 2.4f, 1e-5);
    EXPECT_NEAR(p.z, 0.0f, 1e-5);

    sk->SetAnimation(0, "idle", true);
    for (int frame = 0; frame < 40; ++frame) {
        StepFrames(1);
        // Read after the frame is done, so the follower must have moved after the skeleton posed
        // in that same frame; a follower one frame behind would miss the tolerance while the body
        // sways.
        const Vector3 bone = sk->GetBoneWorldPosition(*sk->FindBone("eye"));
        p = follower->transform()->position();
        ASSERT_NEAR(p.x, bone.x, 1e-5) << "frame " << frame;
        ASSERT_NEAR(p.y, bone.y, 1e-5) << "frame " << frame;
    }
    EXPECT_GT(std::fabs(p.x - 3.2f), 0.05f);  // the sway really moved it

    follower->followZPosition = false;
    // Puts the object back at z 5, because the earlier frames pulled it to 0; with z following off
    // it must stay there.
    follower->transform()->SetPosition(Vector3(0, 0, 5));
    StepFrames(1);
    EXPECT_NEAR(follower->transform()->position().z, 5.0f, 1e-5);
}

// One row: the object's x scale and the z angle expected of the follower, in degrees from 0 to
// 360.
struct TurnsWithTheBoneWhenAskedCase {
    const char* name;
    float scaleX;
    float angle;  // the arm points 30 degrees down
    friend void PrintTo(const TurnsWithTheBoneWhenAskedCase& c, std::ostream* os) { *os << c.name; }
};

TEST_F(BoneFollowerTest, TurnsWithTheBoneWhenAsked) {
    // Minus 30 degrees reads as 330. Mirroring x turns the direction (cos 30, -sin 30) into (-cos
    // 30, -sin 30), which is 210.
    const TurnsWithTheBoneWhenAskedCase cases[] = {{"plain", 2, 330}, {"mirrored", -2, 210}};
    follower->SetBone(sk, "arm");
    follower->followBoneRotation = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sk->transform()->SetLocalScale(Vector3(c.scaleX, 2, 1));
        StepFrames(1);
        EXPECT_NEAR(follower->transform()->eulerAngles().z, c.angle, 1e-2);
    }
}

TEST_F(BoneFollowerTest, UnknownBoneWarnsOnceAndLeavesTheObjectAlone) {
    follower->SetBone(sk, "tail");
    StepFrames(30);
    // Thirty frames with the bone unresolved give one warning, so the failed lookup is not
    // reported again every frame.
    EXPECT_EQ(CountLogged(ELogType::Warning), 1);
    EXPECT_TRUE(Logged("Skeleton \"doctor\": no bone named \"tail\""));
    EXPECT_NEAR(follower->transform()->position().z, 5.0f, 1e-5);
}

TEST_F(BoneFollowerTest, FindsItsBoneAgainAfterTheSkeletonIsRebuilt) {
    follower->SetBone(sk, "eye");
    StepFrames(1);
    SkeletonLoadResult other = SkeletonJson::ReadText(
        R"({ "bones": [ { "name": "root" }, { "name": "eye", "parent": "root", "x": 1, "y": 1 } ] })", "small.json");
    ASSERT_TRUE(other) << other.error;
    // The swap replaces the bones the follower had found, so it must look up "eye" by name again.
    // The new eye at (1, 1) lands at 1 * 2 + 3 = 5 and 1 * 2 - 1 = 1.
    sk->SetSkeletonData(other.data);
    StepFrames(1);
    EXPECT_NEAR(follower->transform()->position().x, 5.0f, 1e-5);
    EXPECT_NEAR(follower->transform()->position().y, 1.0f, 1e-5);
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

TEST_F(SkeletonComponentTest, DataPathsStayInsideTheAssetsFolder) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path parent = fs::temp_directory_path() / ("skeleton-root-" + std::to_string(::getpid()));
    fs::create_directories(parent / "assets");
    fs::copy_file(fs::path(SKELETON_TESTDATA) / "curves.json", parent / "outside.json", fs::copy_options::overwrite_existing);
    fs::copy_file(fs::path(SKELETON_TESTDATA) / "curves.json", parent / "assets" / "inside.json",
                  fs::copy_options::overwrite_existing);
    // The root is shared by the whole process, so it is put back at the end. The checks between
    // are EXPECTs, which carry on after a failure and so let the restore and the cleanup run.
    const std::string before = SkeletonDataLibrary::root();
    SkeletonDataLibrary::SetRoot((parent / "assets").string());
    EXPECT_NE(SkeletonDataLibrary::Load("inside"), nullptr);
    // The file exists once ".json" is added, so the refusal comes from its location and not from a
    // failed search.
    EXPECT_EQ(SkeletonDataLibrary::Load("../outside"), nullptr) << "a skeleton beside the folder";
    EXPECT_EQ(SkeletonDataLibrary::Load((parent / "outside.json").string()), nullptr) << "an absolute path";
    SkeletonDataLibrary::SetRoot(before);
    fs::remove_all(parent);
}

}  // namespace
}  // namespace Engine
