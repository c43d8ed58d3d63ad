// The posed instance: bones in world space, skins, slots, colours and the look handed to drawing.
#include "engine/skeleton/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/math/Matrix4x4.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonLook.h"
#include "engine/testing/EngineTest.h"

namespace Engine {
namespace {

// Each test gets its own skeleton built from doctor.json, so a pose, skin or colour changed in one
// test can't reach the next.
class SkeletonInstanceTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SkeletonLoadResult r = SkeletonJson::ReadFile(std::string(SKELETON_TESTDATA) + "/doctor.json");
        // A fatal failure here also keeps the test body from running, so no test uses a null
        // skeleton.
        ASSERT_TRUE(r) << r.error;
        data = r.data;
        sk = std::make_unique<Skeleton>(data);
    }
    // Gives the region name, not the attachment name: the attachment "hat" in slot "hat" reads as
    // "hat_party". The slot must exist in the fixture, since its index is used directly.
    std::string AttachmentIn(const char* slot) {
        const AttachmentData* a = sk->slots()[static_cast<size_t>(data->FindSlotIndex(slot))].attachment;
        return a != nullptr ? a->regionName : "(none)";
    }

    std::shared_ptr<const SkeletonData> data;
    std::unique_ptr<Skeleton> sk;
};

struct WorldPositionsFollowTheBoneChainCase {
    const char* name;
    float bodyRotation;
    float skeletonScaleX;
    const char* bone;
    float localX, localY;  // a point in that bone's space
    float worldX, worldY;
    friend void PrintTo(const WorldPositionsFollowTheBoneChainCase& c, std::ostream* os) { *os << c.name; }
};

TEST_F(SkeletonInstanceTest, WorldPositionsFollowTheBoneChain) {
    // Expected values are worked out by hand. At setup the eye is (0.1, 1.2) from the body's
    // origin; a quarter turn makes that (-1.2, 0.1), and adding (0, 0.5) gives (-1.2, 0.6). The
    // head point starts at (1, 1.5), which is (1, 1) from the body, turns to (-1, 1) and lands on
    // (-1, 1.5). Mirroring only flips the sign of x.
    const WorldPositionsFollowTheBoneChainCase cases[] = {
        {"eye_at_setup", 0, 1, "eye", 0, 0, 0.1f, 1.7f},
        // The arm sits at (0.4, 1.2) turned -30 degrees: half a unit along it.
        {"arm_tip_at_setup", 0, 1, "arm", 0.5f, 0, 0.4f + 0.5f * std::cos(-0.5235988f),
         1.2f + 0.5f * std::sin(-0.5235988f)},
        // Turning the body a quarter turn carries head and eye round the body's origin (0, 0.5).
        {"eye_with_body_turned", 90, 1, "eye", 0, 0, -1.2f, 0.6f},
        {"head_point_with_body_turned", 90, 1, "head", 1, 0, -1.0f, 1.5f},
        {"eye_mirrored", 0, -1, "eye", 0, 0, -0.1f, 1.7f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one skeleton, so each starts from the setup pose and sets its own scale;
        // otherwise the quarter turn would carry over into the mirrored case.
        sk->SetBonesToSetupPose();
        sk->scaleX = c.skeletonScaleX;
        sk->FindBone("body")->rotation = c.bodyRotation;
        // Must come after the scale and rotation are set and before LocalToWorld, which is
        // expected to reflect both.
        sk->UpdateWorldTransform();
        const Vector2 w = sk->FindBone(c.bone)->LocalToWorld({c.localX, c.localY});
        EXPECT_NEAR(w.x, c.worldX, 1e-5);
        EXPECT_NEAR(w.y, c.worldY, 1e-5);
    }
}

TEST_F(SkeletonInstanceTest, WorldToParentPutsABoneOnAWorldPoint) {
    // What the eyes do when they follow a tool: turn the world point into the bone's own x, y.
    sk->FindBone("body")->rotation = 37;
    // With a turned body and an unevenly scaled head above the eye, simply subtracting the
    // parent's position would not give the right answer.
    sk->FindBone("head")->scaleX = 1.5f;
    sk->UpdateWorldTransform();
    Bone* eye = sk->FindBone("eye");
    const Vector2 target{0.8f, 2.3f};
    // The result is in the space the bone's own x and y are measured in, so it can be assigned to
    // them directly.
    const Vector2 local = eye->WorldToParent(target);
    eye->x = local.x;
    eye->y = local.y;
    // The new x and y show in worldX and worldY after this second update.
    sk->UpdateWorldTransform();
    EXPECT_NEAR(eye->worldX, target.x, 1e-5);
    EXPECT_NEAR(eye->worldY, target.y, 1e-5);
    // A point taken to the world and back must return unchanged, which checks that the two
    // conversions are inverses under the same turn and scale.
    const Vector2 back = eye->WorldToLocal(eye->LocalToWorld({0.3f, -0.2f}));
    EXPECT_NEAR(back.x, 0.3f, 1e-5);
    EXPECT_NEAR(back.y, -0.2f, 1e-5);
}

struct InheritModesDropWhatTheyNameCase {
    const char* bone;
    float rotation, scaleX;
    friend void PrintTo(const InheritModesDropWhatTheyNameCase& c, std::ostream* os) { *os << c.bone; }
};

TEST_F(SkeletonInstanceTest, InheritModesDropWhatTheyName) {
    // The mode is given as "inherit" on two bones and as "transform" on no_scale, so both keys
    // have to be read. If "transform" were ignored, no_scale would act like normal and report a
    // scale of 2 instead of 1.
    const char* text = R"({ "bones": [
        { "name": "root", "rotation": 90, "scaleX": 2, "scaleY": 2 },
        { "name": "normal", "parent": "root", "x": 1 },
        { "name": "only_translation", "parent": "root", "x": 1, "inherit": "onlyTranslation" },
        { "name": "no_scale", "parent": "root", "x": 1, "transform": "noScale" },
        { "name": "no_rotation", "parent": "root", "x": 1, "inherit": "noRotationOrReflection" } ] })";
    SkeletonLoadResult r = SkeletonJson::ReadText(text, "inherit.json");
    ASSERT_TRUE(r) << r.error;
    // No UpdateWorldTransform follows, so the checks also rely on a new skeleton having its world
    // transforms ready.
    Skeleton s(r.data);
    const InheritModesDropWhatTheyNameCase cases[] = {
        {"normal", 90, 2},
        {"only_translation", 0, 1},
        {"no_scale", 90, 1},
        {"no_rotation", 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bone);
        Bone* b = s.FindBone(c.bone);
        // All sit where the parent puts them: one unit along its turned, doubled x axis.
        EXPECT_NEAR(b->worldX, 0, 1e-5);
        // The root doubles the child's (1, 0) to (2, 0) and turns it 90 degrees to (0, 2). The
        // modes change only the rotation and scale a bone takes on, never where it sits.
        EXPECT_NEAR(b->worldY, 2, 1e-5);
        EXPECT_NEAR(b->WorldRotationX(), c.rotation, 1e-3);
        EXPECT_NEAR(b->WorldScaleX(), c.scaleX, 1e-5);
    }
}

struct SkinsChangeWhatSlotsShowStep {
    const char* skin;
    bool accepted;
    const char* shirt;
    friend void PrintTo(const SkinsChangeWhatSlotsShowStep& c, std::ostream* os) { *os << c.skin; }
};

TEST_F(SkeletonInstanceTest, SkinsChangeWhatSlotsShow) {
    // The steps build on each other: the refused "green" must leave the shirt that "blue" put on,
    // and "default" must take it off again.
    const SkinsChangeWhatSlotsShowStep steps[] = {
        {"red", true, "shirt_red"},
        {"blue", true, "shirt_blue"},
        {"green", false, "shirt_blue"},  // unknown: warns, nothing changes
        {"default", true, "(none)"},
    };
    EXPECT_EQ(AttachmentIn("shirt"), "(none)");
    for (const auto& s : steps) {
        SCOPED_TRACE(s.skin);
        // Clears earlier messages so that the warning count below covers this step alone.
        ClearLogs();
        EXPECT_EQ(sk->SetSkin(s.skin), s.accepted);
        EXPECT_EQ(AttachmentIn("shirt"), s.shirt);
        EXPECT_EQ(AttachmentIn("body"), "body");  // default-skin attachments show under every skin
        EXPECT_EQ(CountLogged(ELogType::Warning), s.accepted ? 0 : 1);
        if (!s.accepted) {
            EXPECT_TRUE(Logged("Skeleton \"doctor\": no skin named \"" + std::string(s.skin) + "\""));
        }
    }
}

struct SlotAttachmentsSetClearAndRefuseUnknownNamesStep {
    const char* name;
    const char* slot;
    const char* attachment;
    const char* hatAfter;
    // Null means the call must succeed without a warning; otherwise this is the exact text
    // expected.
    const char* warning;
    friend void PrintTo(const SlotAttachmentsSetClearAndRefuseUnknownNamesStep& c, std::ostream* os) { *os << c.name; }
};

TEST_F(SkeletonInstanceTest, SlotAttachmentsSetClearAndRefuseUnknownNames) {
    // Order matters: the first step puts the hat on, the two refused ones must leave it there, and
    // the last removes it. An empty attachment name is a valid request to clear the slot, not an
    // unknown name.
    const SlotAttachmentsSetClearAndRefuseUnknownNamesStep steps[] = {
        {"show_hat", "hat", "hat", "hat_party", nullptr},
        {"unknown_attachment", "hat", "crown", "hat_party",
         "Skeleton \"doctor\": no attachment \"crown\" for slot \"hat\""},
        {"unknown_slot", "cap", "hat", "hat_party", "Skeleton \"doctor\": no slot named \"cap\""},
        {"empty_name_clears", "hat", "", "(none)", nullptr},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        ClearLogs();
        EXPECT_EQ(sk->SetAttachment(s.slot, s.attachment), s.warning == nullptr);
        EXPECT_EQ(AttachmentIn("hat"), s.hatAfter);
        if (s.warning != nullptr) {
            EXPECT_TRUE(Logged(s.warning));
        } else {
            EXPECT_EQ(CountLogged(ELogType::Warning), 0);
        }
    }
}

TEST_F(SkeletonInstanceTest, SetupPoseRestoresBonesSlotsAndDrawOrder) {
    sk->SetSkin("red");
    sk->SetAttachment("mouth", "mouth_open");
    sk->SetSlotColor("mouth", Color::red);
    sk->FindBone("arm")->rotation = 45;
    // Draw order holds slot indexes from back to front. Reversing all seven moves every slot
    // except 3, which stays in the middle.
    sk->drawOrder = {6, 5, 4, 3, 2, 1, 0};
    sk->SetToSetupPose();
    EXPECT_EQ(AttachmentIn("mouth"), "mouth_closed");
    EXPECT_EQ(AttachmentIn("shirt"), "shirt_red");  // the skin stays
    EXPECT_EQ(sk->FindSlot("mouth")->color, Color::white);
    EXPECT_FLOAT_EQ(sk->FindBone("arm")->rotation, -30);
    EXPECT_EQ(sk->drawOrder, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

// FindBone warns when it finds nothing, while HasBone asks the same question silently and suits
// bones that may be absent.
TEST_F(SkeletonInstanceTest, UnknownBoneIsNoneAndWarns) {
    EXPECT_EQ(sk->FindBone("tail"), nullptr);
    EXPECT_TRUE(Logged("Skeleton \"doctor\": no bone named \"tail\""));
    ClearLogs();
    EXPECT_FALSE(sk->HasBone("tail"));
    EXPECT_EQ(CountLogged(ELogType::Warning), 0);
}

TEST_F(SkeletonInstanceTest, LookListsVisibleAttachmentsBackToFrontInWorldSpace) {
    sk->SetSkin("red");
    sk->SetAttachment("hat", "hat");
    sk->color = Color(1, 1, 1, 0.5f);
    sk->SetSlotColor("mouth", Color(1, 0, 0, 1));
    sk->drawOrder = {6, 5, 4, 3, 2, 1, 0};  // hat drawn first, body last
    sk->UpdateWorldTransform();
    std::vector<SkeletonDrawItem> look;
    // With the hat and shirt set, all seven slots show something, so the reversed order puts slot
    // 6 - i at look[i]; the checks below depend on that. The translation stands for the owning
    // object's matrix.
    BuildSkeletonLook(*sk, Matrix4x4::Translate(Vector3(10, 0, 0)), look);

    std::vector<std::string> regions;
    for (const auto& item : look) regions.emplace_back(item.regionName);
    EXPECT_EQ(regions, (std::vector<std::string>{"hat_party", "eye", "mouth_closed", "head", "doctor_arm", "shirt_red",
                                                 "body"}));
    // The head (0.9 square) sits on its bone at (0, 1.5), moved 10 right by the object.
    const SkeletonDrawItem& head = look[3];
    EXPECT_NEAR(head.corners[0].x, 10 - 0.45f, 1e-5);
    EXPECT_NEAR(head.corners[0].y, 1.05f, 1e-5);
    EXPECT_NEAR(head.corners[2].x, 10 + 0.45f, 1e-5);
    EXPECT_NEAR(head.corners[2].y, 1.95f, 1e-5);
    // The tints multiply: the skeleton's half alpha times the mouth's opaque red gives
    // half-transparent red, while the head's slot is white and shows the skeleton's colour alone.
    EXPECT_EQ(look[2].color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(head.color, Color(1, 1, 1, 0.5f));
    // The arm's picture starts at its bone and runs along it, turned -30 degrees.
    const SkeletonDrawItem& arm = look[4];
    // The bottom-right corner is (0.5, -0.1) in the arm bone's space. Turning it gives (0.5c +
    // 0.1s, 0.5s - 0.1c), to which the bone's (0.4, 1.2) and the object's 10 are added.
    const float c = std::cos(-0.5235988f), s = std::sin(-0.5235988f);
    EXPECT_NEAR(arm.corners[1].x, 10 + 0.4f + 0.5f * c + 0.1f * s, 1e-5);
    EXPECT_NEAR(arm.corners[1].y, 1.2f + 0.5f * s - 0.1f * c, 1e-5);
    EXPECT_EQ(arm.slotName, "arm");
}

TEST_F(SkeletonInstanceTest, MeshesAreDrawnAsTheirBounds) {
    // The four uv numbers of "w" make two vertices, yet its vertex list has 14 numbers because it
    // is weighted. Each vertex starts with its bone count, followed by bone index, x, y and weight
    // for each bone. So "1, 1, 1, 1, 1" is one bone, index 1 (a), at (1, 1) with full weight.
    const char* text = R"({
        "bones": [ { "name": "root" }, { "name": "a", "parent": "root", "x": 2 }, { "name": "b", "parent": "root", "y": 4 } ],
        "slots": [ { "name": "plain", "bone": "a", "attachment": "tri" },
                   { "name": "weighted", "bone": "root", "attachment": "w" },
                   { "name": "box", "bone": "root", "attachment": "hit" } ],
        "skins": [ { "name": "default", "attachments": {
            "plain": { "tri": { "type": "mesh", "uvs": [ 0, 0, 1, 0, 0, 1 ], "triangles": [ 0, 1, 2 ],
                                "vertices": [ 0, 0, 2, 0, 0, 1 ], "hull": 3 } },
            "weighted": { "w": { "type": "mesh", "uvs": [ 0, 0, 1, 1 ], "triangles": [],
                                 "vertices": [ 2, 1, 0, 0, 0.5, 2, 0, 0, 0.5, 1, 1, 1, 1, 1 ] } },
            "box": { "hit": { "type": "boundingbox", "vertexCount": 2, "vertices": [ 0, 0, 5, 5 ] } } } } ] })";
    SkeletonLoadResult r = SkeletonJson::ReadText(text, "mesh.json");
    ASSERT_TRUE(r) << r.error;
    Skeleton s(r.data);
    std::vector<SkeletonDrawItem> look;
    BuildSkeletonLook(s, Matrix4x4::identity(), look);
    // Fatal on a mismatch, because the checks below index both items.
    ASSERT_EQ(look.size(), 2u);  // the bounding box is a hit area, not a picture
    // Unweighted: the triangle's box, moved by its bone (2, 0).
    EXPECT_NEAR(look[0].corners[0].x, 2, 1e-5);
    // The triangle's points land on (2, 0), (4, 0) and (2, 1), so the top-right corner of their
    // box is (4, 1).
    EXPECT_NEAR(look[0].corners[2].x, 4, 1e-5);
    EXPECT_NEAR(look[0].corners[2].y, 1, 1e-5);
    // Weighted: vertex 0 half on bone a (2, 0), half on bone b (0, 4) -> (1, 2); vertex 1 on bone a
    // at (1, 1) -> (3, 1).
    EXPECT_NEAR(look[1].corners[0].x, 1, 1e-5);
    // The box's corners need not be vertices: the bottom-left (1, 1) takes its x from vertex 0 and
    // its y from vertex 1.
    EXPECT_NEAR(look[1].corners[0].y, 1, 1e-5);
    EXPECT_NEAR(look[1].corners[2].x, 3, 1e-5);
    EXPECT_NEAR(look[1].corners[2].y, 2, 1e-5);
    EXPECT_EQ(look[1].type, EAttachmentType::Mesh);
}

}  // namespace
}  // namespace Engine
