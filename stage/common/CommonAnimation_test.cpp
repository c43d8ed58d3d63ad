// Skeleton chains, idempotent sets, freezing, slots and skins, and the eye that follows a tool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "stage/common/Common.h"
#include "stage/common/StageTest.h"

namespace {

using Engine::Vector3;
using StageTesting::AtTimes;

// The fixture's animations: a and b last 0.5 s, c and idle 1 s.
constexpr const char* PATIENT = "patient.json";

class CommonAnimationTest : public StageTesting::StageTest {};

TEST_F(CommonAnimationTest, ChainCallsBackAtItsLastEntryOncePerLoopWhenLooping) {
    struct Case {
        const char* name;
        const char* ani;
        bool loop;
        bool first;
        // In a-b-c, a ends at 0.5 s, b at 1 s and c first at 2 s, which gives 2, 3, 4 on
        // completion and 1 for the start of the last.
        std::vector<double> callbacks;  // by 4 s
        const char* playingAt3;
    } cases[] = {
        {"chain, last looping, on completion", "a-b-c", true, false, {2, 3, 4}, "c"},
        {"chain played once", "a-b-c", false, false, {2}, "c"},
        {"chain, when its last starts", "a-b-c", true, true, {1}, "c"},
        {"one looping name: every loop, `first` ignored", "idle", true, true, {1, 2, 3, 4}, "idle"},
        {"one name played once", "c", false, false, {1}, "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is rebuilt by hand so that each case counts its callback times from zero,
        // with no skeleton left from the case before. The framework's own TearDown then closes the
        // last round.
        TearDown();
        SetUp();
        Engine::SkeletonAnimation* patient = MakeSkeleton(PATIENT, "bell");
        std::vector<double> called;
        Common::SetSkeletonAnimation(patient, c.ani, c.loop, c.first, NoteTime(called));
        StepTo(4);
        EXPECT_TRUE(AtTimes(called, c.callbacks));
        EXPECT_EQ(patient->CurrentAnimationName(0), c.playingAt3);
    }
}

TEST_F(CommonAnimationTest, ChainPlaysItsNamesInTurn) {
    Engine::SkeletonAnimation* patient = MakeSkeleton(PATIENT, "tom");
    Common::SetSkeletonAnimation(patient, "a-b-c", true, false);
    const struct {
        double at;
        // Each sample lies well inside an entry, away from the changes at 0.5 s and 1 s. At 3.5 s
        // c is in its third loop, which shows that the chain does not go back to a.
        const char* playing;
    } samples[] = {{0.25, "a"}, {0.75, "b"}, {1.5, "c"}, {3.5, "c"}};
    for (const auto& s : samples) {
        StepTo(s.at);
        EXPECT_EQ(patient->CurrentAnimationName(0), s.playing) << s.at;
    }
}

TEST_F(CommonAnimationTest, SetAnimationLeavesWhatAlreadyPlaysAlone) {
    Engine::SkeletonAnimation* patient = MakeSkeleton(PATIENT, "rou");
    Common::SetAnimation(patient, "idle", true);
    StepTo(0.5);
    // The same request again, half a second in: a restart would put trackTime back to 0.
    Common::SetAnimation(patient, "idle", true);
    EXPECT_NEAR(patient->GetCurrent(0)->trackTime, 0.5, 1e-6) << "no restart";
    Common::SetAnimation(patient, "c", false);
    // A different name does replace the running animation, even in the middle of its loop.
    EXPECT_EQ(patient->CurrentAnimationName(0), "c");
    Common::SetAnimation(patient, "", false);
    EXPECT_EQ(patient->CurrentAnimationName(0), "<empty>");
}

TEST_F(CommonAnimationTest, FrozenSkeletonHoldsTheAskedFrame) {
    Engine::SkeletonAnimation* zipper = MakeSkeleton(PATIENT, "zipper");
    Common::SetSkeletonAnimation(zipper, "idle", true, false);
    // Lets idle run first, so there is an earlier pose that could blend into the frozen frame.
    StepTo(0.3);
    Common::SetSkeletonAnimationTime(zipper, "c", 0.25f);
    // Another 0.7 s pass after the freeze; trackTime and the head must not have moved with them.
    StepTo(1);
    EXPECT_EQ(zipper->timeScale, 0);
    EXPECT_EQ(zipper->CurrentAnimationName(0), "c");
    EXPECT_NEAR(zipper->GetCurrent(0)->trackTime, 0.25, 1e-6);
    // c turns the head from -10 to 0 over its second.
    EXPECT_NEAR(zipper->FindBone("head")->rotation, -7.5f, 1e-3);
}

TEST_F(CommonAnimationTest, SlotsEmptyAndFillAndSkinsRebuildTheSkeleton) {
    Engine::SkeletonAnimation* patient = MakeSkeleton(PATIENT, "elon");
    Common::SetSkeletonSlot(patient, "glasses", "");
    EXPECT_EQ(patient->FindSlot("glasses")->attachment, nullptr);
    Common::SetSkeletonSlot(patient, "glasses", "glasses_round");
    // Asserted rather than expected, since the slot must be filled again before the skin is
    // changed.
    ASSERT_NE(patient->FindSlot("glasses")->attachment, nullptr);

    // Taken just before the change, so the check below counts the one rebuild and not those made
    // while the skeleton was created.
    const int builds = patient->buildCount();
    Common::ChangeSkeletonSkin(patient, "cured");
    EXPECT_EQ(patient->initialSkinName, "cured");
    EXPECT_EQ(patient->buildCount(), builds + 1);
    // Looks at the skin the built skeleton wears; initialSkinName alone would match even without a
    // rebuild.
    EXPECT_EQ(patient->skeleton().skin()->name, "cured");
}

TEST_F(CommonAnimationTest, EyeFollowsAWorldPointAndReturnsToItsRest) {
    struct Case {
        const char* name;
        Vector3 position;
        float scale;
        float rotation;
        Vector3 point;
        // Expected local positions: (3, 1.5) less (2, 1) is (1, 0.5); (1, 1) halved by scale 2 is
        // (0.5, 0.5); and under a quarter turn to the left, world up lies along the patient's own
        // x, so (0, 1) becomes (1, 0).
        float x, y;
    } cases[] = {
        {"moved patient", {2, 1, 0}, 1, 0, {3, 1.5f, 0}, 1, 0.5f},
        {"scaled patient", {0, 0, 0}, 2, 0, {1, 1, 0}, 0.5f, 0.5f},
        {"turned patient", {0, 0, 0}, 1, 90, {0, 1, 0}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::SkeletonAnimation* patient = MakeSkeleton(PATIENT, c.name);
        patient->transform()->SetPosition(c.position);
        patient->transform()->SetLocalScale(Vector3(c.scale, c.scale, 1));
        patient->transform()->SetEulerAngles(Vector3(0, 0, c.rotation));
        Common::SetSkeletonAnimation(patient, "idle", true, false);
        Engine::Bone* eye = Common::FindEye(patient);
        ASSERT_NE(eye, nullptr);
        // The resting place must be stored before SetEyePos overwrites the bone, or SetEyeLocalPos
        // would have nothing to return to.
        Common::eyeLocalPos = Vector3(eye->x, eye->y, 0);

        Common::SetEyePos(eye, patient->transform(), c.point);
        // Several frames, so that idle is applied over the moved eye more than once.
        StepFrames(3);
        // The animation keys the head, never the eye: what code set stays.
        EXPECT_NEAR(eye->x, c.x, 1e-4);
        EXPECT_NEAR(eye->y, c.y, 1e-4);

        Common::SetEyeLocalPos(eye);
        StepFrames(1);
        // 0.1 and 0.2 are the fixture's own eye position, as read into eyeLocalPos above.
        EXPECT_NEAR(eye->x, 0.1f, 1e-6);
        EXPECT_NEAR(eye->y, 0.2f, 1e-6);
    }
}

TEST_F(CommonAnimationTest, MissingEyeBoneIsReportedOnceAndMovesNothing) {
    // A real transform, so the null bone is the one reason SetEyePos can have to stop.
    Engine::Transform* skeletonless = Engine::GameObject::Create("Bed")->transform();
    for (int i = 0; i < 3; ++i) {
        Common::SetEyePos(nullptr, skeletonless, Vector3(1, 1, 0));
        Common::SetEyeLocalPos(nullptr);
    }
    // Six calls through two functions give one warning, because both go through the same check and
    // its one flag.
    EXPECT_EQ(CountLogged(Engine::ELogType::Warning), 1);
}

TEST_F(CommonAnimationTest, AnimationNamesTakeTheScenesPrefix) {
    Common::aniName = "game02_stomachache";
    EXPECT_EQ(Common::GetAniName("idle"), "game02_stomachache/idle");
}

}  // namespace
