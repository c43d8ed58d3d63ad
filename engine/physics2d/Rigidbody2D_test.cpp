/*
 * Drives Rigidbody2D through whole engine frames and checks movement and contact notices. The
 * fixture builds a wide floor and a small ball with a dynamic body above it; tests either let the
 * ball fall or make it kinematic and place it by hand, so that gravity cannot disturb the contact
 * being counted. Notices are observed both through the event and through a handler component.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2DModule.h"
#include "engine/testing/EngineTest.h"

namespace Engine {
namespace {

// Puts the falling object back at its start and holds it still at every collision, as the
// follow effect does.
class Catcher : public Behaviour, public ICollisionEnter2DHandler {
public:
    int hits = 0;
    std::string lastOther;
    void OnCollisionEnter2D(const Collision2D& collision) override {
        ++hits;
        lastOther = collision.gameObject->name();
        auto* body = GetComponent<Rigidbody2D>();
        // Kinematic ends the pull of gravity but keeps the velocity, so that has to be zeroed as
        // well or the ball would go on falling at the speed it had.
        body->SetIsKinematic(true);
        body->velocity = Vector2::zero;
        transform()->SetPosition(Vector3(0, 3, 0));
    }
};

class Rigidbody2DTest : public Testing::EngineTest {
protected:
    // With boxes centred on their objects, the floor spans y -2.5 to -1.5 and the ball reaches
    // 0.25 below its centre. They therefore meet once the ball's centre is at about -1.25, and a
    // ball placed at -1.5 overlaps.
    void SetUp() override {
        EngineTest::SetUp();
        InstallPhysics2D();
        floor = GameObject::Create("floor");
        floor->transform()->SetPosition(Vector3(0, -2, 0));
        floor->AddComponent<BoxCollider2D>()->size = Vector2(10, 1);
        ball = GameObject::Create("ball");
        ball->transform()->SetPosition(Vector3(0, 3, 0));
        ball->AddComponent<BoxCollider2D>()->size = Vector2(0.5f, 0.5f);
        body = ball->AddComponent<Rigidbody2D>();
    }
    GameObject* floor = nullptr;
    GameObject* ball = nullptr;
    Rigidbody2D* body = nullptr;
};

TEST_F(Rigidbody2DTest, DynamicBodyFallsUnderGravityScaled) {
    body->SetIsKinematic(true);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(ball->transform()->position().y, 3.0f);
    body->SetIsKinematic(false);
    body->gravityScale = 0.5f;
    StepFrames(60);
    // v = g·s·t; the position steps with each frame's new speed.
    EXPECT_NEAR(body->velocity.y, -9.81f * 0.5f, 1e-3f);
    const float dt = 1.0f / 60.0f;
    // After frame k the speed is g·s·k·dt, so the fall is g·s·dt² times 1+2+…+60 = 1830, about
    // 2.493. The continuous formula would give 2.4525, outside the tolerance.
    const float fallen = 9.81f * 0.5f * dt * dt * (60.0f * 61.0f / 2.0f);
    EXPECT_NEAR(ball->transform()->position().y, 3.0f - fallen, 1e-3f);
}

TEST_F(Rigidbody2DTest, KinematicBodyMovesByItsVelocityOnly) {
    body->SetIsKinematic(true);
    body->velocity = Vector2(2, 0);
    StepSeconds(0.5);
    EXPECT_NEAR(ball->transform()->position().x, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(ball->transform()->position().y, 3.0f);
}

TEST_F(Rigidbody2DTest, OneNoticePerNewContact) {
    int events = 0;
    body->onCollisionEnter2D.AddListener(Action<const Collision2D&>::Unowned([&](const Collision2D& c) {
        ++events;
        EXPECT_EQ(c.gameObject, floor);
        EXPECT_EQ(c.otherRigidbody, body);
    }));
    // It lands on the floor and stays there: one notice, however long it stays.
    body->SetIsKinematic(true);
    ball->transform()->SetPosition(Vector3(0, -1.5f, 0));
    StepFrames(10);
    EXPECT_EQ(events, 1);
    // Lifted off and put back: a new contact.
    ball->transform()->SetPosition(Vector3(0, 3, 0));
    // This frame in the air is needed: contacts are compared only when a step runs, so lifting and
    // replacing the ball between two steps would go unnoticed.
    StepFrames(1);
    ball->transform()->SetPosition(Vector3(0, -1.5f, 0));
    StepFrames(1);
    EXPECT_EQ(events, 2);
}

TEST_F(Rigidbody2DTest, FallingObjectIsCaughtAndHeldAtItsStart) {
    auto* catcher = ball->AddComponent<Catcher>();
    // The ball falls about 4.25 units before touching, which takes roughly 0.93 s; the rest of the
    // time would reveal a second hit.
    StepSeconds(1.5);
    EXPECT_EQ(catcher->hits, 1);
    EXPECT_EQ(catcher->lastOther, "floor");
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FLOAT_EQ(ball->transform()->position().y, 3.0f);
    StepSeconds(1);
    EXPECT_EQ(catcher->hits, 1);
}

TEST_F(Rigidbody2DTest, SwitchedOffCollidersMakeNoContact) {
    int events = 0;
    body->onCollisionEnter2D.AddListener(Action<const Collision2D&>::Unowned([&](const Collision2D&) { ++events; }));
    floor->GetComponent<BoxCollider2D>()->SetEnabled(false);
    body->SetIsKinematic(true);
    ball->transform()->SetPosition(Vector3(0, -1.5f, 0));
    StepFrames(3);
    EXPECT_EQ(events, 0);
    floor->GetComponent<BoxCollider2D>()->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(events, 1);
    // The contacts are dropped by the step that finds the body switched off, not by the
    // assignment, so a frame has to pass before it is switched on again.
    body->simulated = false;
    StepFrames(1);
    body->simulated = true;
    StepFrames(1);
    EXPECT_EQ(events, 2);  // switched off and on: the contact is new again
}

}  // namespace
}  // namespace Engine
