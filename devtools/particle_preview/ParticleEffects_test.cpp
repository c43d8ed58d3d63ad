// The small effect components on effects made in code: the scaler's switch-off, the tail's
// travel, the follower's fall and the drifting sparkle.

#include <gtest/gtest.h>

#include <cmath>

#include "devtools/particle_preview/FollowEffect.h"
#include "devtools/particle_preview/ParticleScaler.h"
#include "devtools/particle_preview/StartEffect.h"
#include "devtools/particle_preview/TailEffect.h"
#include "devtools/testing/DevtoolsTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;

// The expected figures rest on frames of a sixtieth of a second: a rate of 10 then takes a sixth
// per frame, and a rate of 2 a thirtieth.
class ParticleEffectsTest : public DevtoolsTesting::DevtoolsTest {
protected:
    // Steps until `done` or `limit` seconds of the real clock; the seconds it took.
    double StepUntil(const std::function<bool()>& done, double limit) {
        // `done` is asked before each step, so a condition that already holds costs no frame. On a
        // timeout the result is at least `limit`, which is how a caller tells giving up from
        // success.
        const double start = Engine::Time::realtimeSinceStartupAsDouble();
        while (!done() && Engine::Time::realtimeSinceStartupAsDouble() - start < limit) StepFrames(1);
        return Engine::Time::realtimeSinceStartupAsDouble() - start;
    }
};

// A one-shot must go off after its duration plus its particles' lifetime, since a particle born at
// the very end still has its life ahead: 1 + 0.5 gives 1.5 seconds, 2 + 1.25 gives 3.25. The
// paused case expects the same 1.5, because the delay runs on real time.
TEST_F(ParticleEffectsTest, AScalerSwitchesAOneShotEffectOffOnceItsParticlesAreDone) {
    struct Case {
        const char* name;
        bool loop;
        float duration, lifetime;
        float timeScale;
        double offAfter;  // seconds after it was enabled; below 0: never
    } cases[] = {
        {"Looping", true, 1, 0.5f, 1, -1},
        {"OneShot", false, 1, 0.5f, 1, 1.5},
        {"OneShotWhilePaused", false, 1, 0.5f, 0, 1.5},
        {"LongerOneShot", false, 2, 1.25f, 1, 3.25},
    };
    for (const Case& c : cases) {
        Engine::Time::SetTimeScale(c.timeScale);
        GameObject* effect = GameObject::Create(c.name);
        // Kept off while it is put together, so that the scaler's OnEnable finds the children
        // there with their loop, duration and lifetime already set.
        effect->SetActive(false);
        auto* system = GameObject::Create("Sparks", effect->transform())->AddComponent<Engine::ParticleSystem>();
        system->main.loop = c.loop;
        system->main.duration = c.duration;
        system->main.SetStartLifetimeMultiplier(c.lifetime);
        GameObject* hidden = GameObject::Create("Hidden", effect->transform());
        // Init leaves systems on inactive objects out of its switch-off but still changes their
        // scaling mode; this child checks the latter.
        hidden->SetActive(false);
        auto* inactive = hidden->AddComponent<Engine::ParticleSystem>();
        effect->AddComponent<ParticleScaler>();
        effect->SetActive(true);

        EXPECT_EQ(system->sortingOrder, 990) << c.name << ": drawn in front";
        EXPECT_EQ(system->main.scalingMode, Engine::EParticleScalingMode::Hierarchy) << c.name;
        EXPECT_EQ(inactive->main.scalingMode, Engine::EParticleScalingMode::Hierarchy)
            << c.name << ": inactive ones too";
        // The looping case spends the whole five seconds here. The limit must stay above the
        // longest `offAfter`, 3.25.
        const double took = StepUntil([effect] { return !effect->activeSelf(); }, 5);
        if (c.offAfter < 0) {
            EXPECT_TRUE(effect->activeSelf()) << c.name << ": a looping effect stays";
        } else {
            EXPECT_FALSE(effect->activeSelf()) << c.name;
            EXPECT_NEAR(took, c.offAfter, 1.5 / 60) << c.name;
        }
        Engine::Destroy(effect);
    }
    // The time scale is global state, so it is put back for whatever test runs next.
    Engine::Time::SetTimeScale(1);
}

struct Tail {
    GameObject* root;
    TailEffect* tail;
    GameObject* particle;
};

// The marks lie at x -2 and 2 with y 0, and a curveAngle of 4 lifts the control point to (0, 4).
// The pause keeps its default of one second, which the expected times in the tests include.
Tail MakeTail(TailEffect::TailType type, float moveSpeed, bool repeat) {
    GameObject* root = GameObject::Create("tail");
    GameObject* start = GameObject::Create("Start", root->transform());
    start->transform()->SetPosition(Vector3(-2, 0, 0));
    GameObject* end = GameObject::Create("End", root->transform());
    end->transform()->SetPosition(Vector3(2, 0, 0));
    GameObject* particle = GameObject::Create("Particle", root->transform());
    auto* tail = root->AddComponent<TailEffect>();
    tail->objStart = start;
    tail->objEnd = end;
    tail->objParticle = particle;
    tail->currentType = type;
    tail->moveSpeed = moveSpeed;
    tail->curveAngle = 4;
    tail->isRepeat = repeat;
    return {root, tail, particle};
}

TEST_F(ParticleEffectsTest, ATailTravelsItsPathAfterItsPause) {
    struct Case {
        const char* name;
        TailEffect::TailType type;
        float moveSpeed;
        double at;  // seconds after it starts
        Vector3 where;
    } cases[] = {
        {"CurveWaitsAtTheStart", TailEffect::TailType::Curve, 0.5f, 0.5, {-2, 0, 0}},
        // Half the path (0.5 of it a second): the bow's middle, half its height above the line.
        {"CurveHalfWay", TailEffect::TailType::Curve, 0.5f, 2.0, {0, 2, 0}},
        {"CurveQuarter", TailEffect::TailType::Curve, 0.5f, 1.5, {-1, 1.5f, 0}},
        {"CurveAtTheEnd", TailEffect::TailType::Curve, 0.5f, 3.05, {2, 0, 0}},
        // Two seconds of travel.
        {"LineHalfWay", TailEffect::TailType::Line, 2, 2.0, {0, 0, 0}},
        {"LineQuarter", TailEffect::TailType::Line, 2, 1.5, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        Tail t = MakeTail(c.type, c.moveSpeed, false);
        StepFrames(1);  // its first-frame step starts the travel
        // The clock is read after the first frame, when the pause has begun. The 1e-9 in the loop
        // keeps rounding in the clock from costing one frame more.
        const double start = Engine::Time::realtimeSinceStartupAsDouble();
        while (Engine::Time::realtimeSinceStartupAsDouble() - start < c.at - 1e-9) StepFrames(1);
        const Vector3 p = t.particle->transform()->position();
        // A frame moves the particle about 0.033 along x at these speeds, so 0.08 forgives two
        // frames.
        EXPECT_NEAR(p.x, c.where.x, 0.08) << c.name;
        EXPECT_NEAR(p.y, c.where.y, 0.08) << c.name;
        Engine::Destroy(t.root);
    }
}

TEST_F(ParticleEffectsTest, ATailStartsOverOrReportsItsArrival) {
    int arrivals = 0;
    Tail once = MakeTail(TailEffect::TailType::Line, 1, false);
    StepFrames(1);
    // This drops the travel that Start began, so the second of pause and the second of travel
    // count from here.
    once.tail->PlayEffect(Engine::Action<>::Unowned([&arrivals] { ++arrivals; }));
    StepSeconds(2.1);
    EXPECT_EQ(arrivals, 1);
    EXPECT_NEAR(once.particle->transform()->position().x, 2, 0.05) << "it stays at the end";
    // Long enough for another whole round, so a travel that wrongly repeated would report twice.
    StepSeconds(2);
    EXPECT_EQ(arrivals, 1);

    Tail again = MakeTail(TailEffect::TailType::Curve, 1, true);
    StepFrames(1);
    StepSeconds(2.1);  // a second's pause, a second's travel, and off again
    EXPECT_NEAR(again.particle->transform()->position().x, -2, 0.05) << "back at the start";
    // The second round is still in its pause, with the count set back to 0.
    EXPECT_LT(again.tail->progress(), 0.05f);

    // Played twice in a row: one travel, from the start, at its own pace.
    Tail twice = MakeTail(TailEffect::TailType::Curve, 0.5f, false);
    StepFrames(1);
    StepSeconds(1.5);
    // Two routines left running would both add to the one count and reach 0.5 after 1.5 seconds; a
    // single one reaches 0.5 x 0.5 = 0.25.
    twice.tail->PlayEffect({});
    twice.tail->PlayEffect({});
    EXPECT_EQ(twice.tail->progress(), 0.0f);
    EXPECT_NEAR(twice.particle->transform()->position().x, -2, 1e-4);
    StepSeconds(1.5);
    EXPECT_NEAR(twice.tail->progress(), 0.25f, 0.02f) << "half a second of travel, counted once";
}

TEST_F(ParticleEffectsTest, AFollowerFallsWhenPlayedAndLandsBackAtItsStart) {
    GameObject* root = GameObject::Create("follow");
    GameObject* ball = GameObject::Create("Ball", root->transform());
    ball->AddComponent<Engine::CircleCollider2D>()->radius = 0.3f;
    auto* body = ball->AddComponent<Engine::Rigidbody2D>();
    GameObject* floor = GameObject::Create("Floor", root->transform());
    floor->transform()->SetPosition(Vector3(0, -3, 0));
    // The floor's top is at -3 + 0.2 = -2.8, so a ball of radius 0.3 touches it with its centre at
    // -2.5. That is why a lowest point under -2 counts as having reached it.
    floor->AddComponent<Engine::BoxCollider2D>()->size = Engine::Vector2(10, 0.4f);
    auto* follow = root->AddComponent<FollowEffect>();
    follow->objMain = ball;
    StepFrames(2);
    EXPECT_TRUE(body->isKinematic()) << "held until played";
    EXPECT_EQ(ball->transform()->position(), Vector3(0, 3, 0));
    StepSeconds(1);
    EXPECT_EQ(ball->transform()->position(), Vector3(0, 3, 0));

    follow->PlayEffect();
    EXPECT_FALSE(body->isKinematic());
    float lowest = 3;
    // The height is sampled before each frame because the ball ends where it began; its final
    // position alone would not show that it fell.
    const double took = StepUntil(
        [&] {
            lowest = std::min(lowest, ball->transform()->position().y);
            return body->isKinematic();
        },
        5);
    EXPECT_LT(took, 5) << "it landed";
    EXPECT_LT(lowest, -2.0f) << "it fell down to the floor";
    EXPECT_EQ(ball->transform()->position(), Vector3(0, 3, 0)) << "and is back at its start, held";
    StepSeconds(0.5);
    EXPECT_EQ(ball->transform()->position(), Vector3(0, 3, 0));
}

TEST_F(ParticleEffectsTest, ASparkleDriftsShrinksFadesAndRemovesItself) {
    GameObject* sparkle = GameObject::Create("Sparkle");
    auto* sprite = sparkle->AddComponent<Engine::SpriteRenderer>();
    auto* effect = sparkle->AddComponent<StartEffect>();
    effect->colors = {Engine::Color(1, 0, 0, 1), Engine::Color(0, 0, 1, 1)};
    StepFrames(1);  // its first-frame step, then its first per-frame step
    // Its first per-frame step took a sixth of the size it was given and a thirtieth of its alpha.
    const float size = sparkle->transform()->localScale().x;
    EXPECT_GE(size / (5.0f / 6), effect->minSize - 1e-5f);
    EXPECT_LE(size / (5.0f / 6), effect->maxSize + 1e-5f);
    EXPECT_EQ(sparkle->transform()->localScale().z, 0.0f);
    const Engine::Color c = sprite->color;
    EXPECT_TRUE((c.r == 1 && c.b == 0) || (c.r == 0 && c.b == 1)) << "one of its colours";
    EXPECT_NEAR(c.a, 29.0 / 30, 1e-5);
    const Engine::Vector2 d = effect->direction();
    EXPECT_LE(std::abs(d.x), 1.0f);
    EXPECT_LE(std::abs(d.y), 1.0f);

    // One frame: a step of direction x 0.1 (no frame time), a degree's turn, a sixth less size.
    const Vector3 before = sparkle->transform()->localPosition();
    StepFrames(1);
    const Vector3 after = sparkle->transform()->localPosition();
    // Only the length of the step is compared, since the sparkle moves along its own turned axes
    // and not along `d` itself.
    EXPECT_NEAR(std::hypot(after.x - before.x, after.y - before.y), 0.1 * std::hypot(d.x, d.y), 1e-4);
    EXPECT_NEAR(sparkle->transform()->localEulerAngles().z, 2, 1e-3) << "a degree a frame";
    EXPECT_NEAR(sparkle->transform()->localScale().x, size * 5.0 / 6, 1e-4);

    // The alpha loses a thirtieth a frame and the sparkle goes at 0.01: after 136 frames of fading.
    Engine::Ref<GameObject> alive = sparkle;
    // Two frames have run already, so this makes 135 and an alpha of about 0.0103, still above
    // 0.01. Frame 136 brings it to about 0.0099 and the sparkle is destroyed; the last step leaves
    // one frame to spare.
    StepFrames(133);
    EXPECT_TRUE(alive);
    StepFrames(2);
    EXPECT_FALSE(alive);

    GameObject* plain = GameObject::Create("Plain");
    plain->AddComponent<Engine::SpriteRenderer>();
    // `colors` is empty by default, so Start logs the error and returns before it picks one.
    plain->AddComponent<StartEffect>();
    StepFrames(1);
    EXPECT_TRUE(LoggedContaining("StartEffect on Plain has no colours"));
}

}  // namespace
