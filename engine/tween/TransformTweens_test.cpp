/*
 * Checks transform tweens by stepping simulated time to chosen moments and comparing the transform
 * with values worked out by hand. The shared fixture supplies the transforms, the clock and the
 * log. The rotation cases run from a table through one parameterized test, which also watches
 * every update for sudden turns, while the other tests mostly look at the midpoint or the end.
 */
#include "engine/tween/TransformTweens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TweenTest.h"
#include "engine/tween/Tweens.h"

namespace Engine {
namespace {

using Testing::TweenTest;

// At half time OutQuad has covered 0.75 of the way and InQuad 0.25, so x is 3 and y is 1. If
// either tween wrote the whole vector, it would disturb the other's axis or the z of 5.
TEST_F(TweenTest, AxisTweensWithDifferentEasesCompose) {
    Transform* t = MakeTransform();
    t->SetLocalPosition(Vector3(0, 0, 5));
    Tweens::LocalMoveX(t, 4.0f, 1.0).SetEase(EEase::OutQuad);
    Tweens::LocalMoveY(t, 4.0f, 1.0).SetEase(EEase::InQuad);
    StepTo(0.5);
    EXPECT_NEAR(t->localPosition().x, 3.0f, 1e-4f);
    EXPECT_NEAR(t->localPosition().y, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(t->localPosition().z, 5.0f);
    StepTo(1.0);
    EXPECT_EQ(t->localPosition(), Vector3(4, 4, 5));
}

TEST_F(TweenTest, WorldMoveUnderAMovedParent) {
    Transform* parent = MakeTransform("parent");
    parent->SetPosition(Vector3(10, 0, 0));
    Transform* child = GameObject::Create("child", parent)->transform();
    Tweens::MoveY(child, 2.0f, 1.0);
    // Start and end are the same, so this tween keeps writing the parent's position without
    // displacing it. The child's world y of 2 must then come out as local y 2, with local x still
    // 0.
    Tweens::Move(parent, Vector3(10, 0, 0), 1.0);
    StepTo(1.0);
    EXPECT_EQ(child->position(), Vector3(10, 2, 0));
    EXPECT_EQ(child->localPosition(), Vector3(0, 2, 0));
}

TEST_F(TweenTest, ScaleUniformVectorAndAxis) {
    Transform* a = MakeTransform("a");
    Transform* b = MakeTransform("b");
    Transform* c = MakeTransform("c");
    Tweens::Scale(a, 2.0f, 1.0);
    Tweens::Scale(b, Vector3(2, 3, 1), 1.0);
    Tweens::ScaleY(c, 0.5f, 1.0);
    StepTo(1.0);
    EXPECT_EQ(a->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(b->localScale(), Vector3(2, 3, 1));
    EXPECT_EQ(c->localScale(), Vector3(1, 0.5f, 1));
}

// One turn: `given` is the end angle, or the amount to turn when `relative` is set. Expected
// angles are compared through DeltaAngle, so 0 and 360 count as equal.
struct RotationCase {
    const char* name;
    float startZ;
    float given;
    bool relative;
    ERotateMode mode;
    float halfWayZ;  // 0..360
    float endZ;      // 0..360
    friend void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.name; }
};

// The halfway angle tells the routes apart where the ends agree. From 10 to 350 the short way
// changes by -20 and passes 0, while the long way changes by 340 and passes 180. Two turns are at
// 360 halfway, which reads as 0.
const RotationCase rotationCases[] = {
    {"shortest_goes_back_over_zero", 10, 350, false, ERotateMode::Shortest, 0, 350},
    {"shortest_negative_target", 0, -90, false, ERotateMode::Shortest, 315, 270},
    {"beyond360_takes_the_long_way", 10, 350, false, ERotateMode::Beyond360, 180, 350},
    {"beyond360_relative_full_turn_back", 0, -360, true, ERotateMode::Beyond360, 180, 0},
    {"shortest_relative_full_turn_stays", 30, 360, true, ERotateMode::Shortest, 30, 30},
    {"beyond360_two_turns", 0, 720, false, ERotateMode::Beyond360, 0, 0},
};

class RotateZ : public TweenTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(RotateZ, HalfWayAndEnd) {
    const RotationCase& c = GetParam();
    Transform* t = MakeTransform();
    t->SetLocalEulerAngles(Vector3(0, 0, c.startZ));
    float maxTurn = 0;
    float previous = c.startZ;
    Tweens::LocalRotateZ(t, c.given, 1.0, c.mode)
        .SetEase(EEase::Linear)
        .SetRelative(c.relative)
        .OnUpdate(Action<>::Unowned([&] {
            // The angle read back wraps at 360, so the step is measured with DeltaAngle: going
            // from 359 to 1 counts as 2 degrees, not 358.
            const float z = t->localEulerAngles().z;
            maxTurn = std::max(maxTurn, std::fabs(Mathf::DeltaAngle(previous, z)));
            previous = z;
        }));
    StepTo(0.5);
    EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(t->localEulerAngles().z, c.halfWayZ)), 0.0f, 1e-2f);
    StepTo(1.0);
    EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(t->localEulerAngles().z, c.endZ)), 0.0f, 1e-2f);
    // The fastest case turns 720 degrees in 60 frames, which is 12 per frame; the limit sits just
    // above that.
    EXPECT_LT(maxTurn, 13.0f);  // moved smoothly, never jumped
}

INSTANTIATE_TEST_SUITE_P(Tween, RotateZ, ::testing::ValuesIn(rotationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, WorldRotationUnderARotatedParent) {
    Transform* parent = MakeTransform("parent");
    parent->SetLocalEulerAngles(Vector3(0, 0, 90));
    Transform* child = GameObject::Create("child", parent)->transform();
    // The child starts at world angle 90, inherited from the parent. Reaching world 120 leaves a
    // local angle of 120 - 90 = 30.
    Tweens::RotateZ(child, 120.0f, 1.0);
    StepTo(1.0);
    EXPECT_NEAR(child->eulerAngles().z, 120.0f, 1e-2f);
    EXPECT_NEAR(child->localEulerAngles().z, 30.0f, 1e-2f);
}

TEST_F(TweenTest, JumpRisesAboveTheLineAndLandsOnTheEnd) {
    Transform* t = MakeTransform();
    float highest = 0;
    // With 60 frames for two hops, the peaks fall on frames 15 and 45, so sampling once per update
    // does catch the full height.
    Tweens::LocalJump(t, Vector3(4, 0, 0), 1.0f, 2, 1.0).SetEase(EEase::Linear).OnUpdate(Action<>::Unowned([&] {
        highest = std::max(highest, t->localPosition().y);
    }));
    StepTo(0.25);
    EXPECT_NEAR(t->localPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(t->localPosition().y, 1.0f, 1e-4f);  // top of the first hop
    StepTo(0.5);
    EXPECT_NEAR(t->localPosition().y, 0.0f, 1e-4f);  // touches down between the hops
    StepTo(1.0);
    EXPECT_EQ(t->localPosition(), Vector3(4, 0, 0));
    EXPECT_NEAR(highest, 1.0f, 1e-3f);
}

TEST_F(TweenTest, ShortcutOnNoTransformLogsAndGivesAnEmptyHandle) {
    // The float overload forwards to the vector one, so this also shows that null passes through
    // the first and is logged in the second.
    Tween t = Tweens::Scale(nullptr, 2.0f, 1.0);
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(Logged("Tween: no transform to tween"));
}

}  // namespace
}  // namespace Engine
