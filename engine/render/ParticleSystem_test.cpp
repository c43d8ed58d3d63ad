/*
 * Runs particle systems on real scene objects and checks what comes out, either as particle state
 * or as quads in the render model's draw list. Timing tests step frames and compare counts with
 * rate times elapsed time. Shape, scale and start-value tests set the emission rate to 0 and spawn
 * by hand with `Emit`, so the particles present are exactly those asked for. Systems start playing
 * as they are added, so settings assigned afterwards act on a cycle already under way.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleEffectRoot.h"
#include "engine/render/RenderModel.h"
#include "engine/render/RenderTestScene.h"

namespace Engine {
namespace {

using Testing::ExpectNear;

// Shared helpers for the tests below. `AddSystem` builds a system with predictable output and
// `DrawnWidth` measures what the renderer makes of it.
class ParticleSystemTest : public Testing::RenderTest {
protected:
    // A system that emits `rate` particles a second, each living `lifetime` seconds, at rest.
    static ParticleSystem* AddSystem(const std::string& name, Transform* parent, float duration, bool loop,
                                     float lifetime, float rate = 20.0f) {
        GameObject* go = parent ? GameObject::Create(name, parent) : GameObject::Create(name);
        // The object is active and `playOnAwake` defaults to true, so the system is playing from
        // here on, before the fields below are set. A test that needs a setting in place at the
        // very start of a cycle has to stop, clear and play again.
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.duration = duration;
        ps->main.loop = loop;
        ps->main.startLifetime = lifetime;
        ps->main.startSpeed = 0.0f;
        ps->emission.rateOverTime = rate;
        // Without a shape, particles start at the emitter itself, which gives the position checks
        // an exact expected value.
        ps->shape.enabled = false;
        return ps;
    }
    // Width of the first particle's quad as drawn.
    static float DrawnWidth(const ParticleSystem* ps) {
        // Built afresh instead of read from `Current`, so that particles emitted since the last
        // frame are in the list.
        const DrawList& list = RenderModel::Build();
        for (const DrawItem& item : list.items) {
            if (item.renderer != ps) continue;
            const auto v = list.VerticesOf(item);
            // The first two corners lie along the quad's x side. The difference is signed, so a
            // quad flipped by a mirrored scale would come out negative.
            return v[1].position.x - v[0].position.x;
        }
        // The system drew nothing. The expected widths are all positive, so -1 fails the
        // comparison.
        return -1.0f;
    }
};

TEST_F(ParticleSystemTest, PlaysFromItsStartEveryTimeItsObjectBecomesActive) {
    ParticleSystem* ps = AddSystem("sparks", nullptr, 5, true, 5);
    EXPECT_TRUE(ps->isPlaying());
    StepSeconds(0.5);
    // 20 a second for 0.5 s makes 10. The tolerance of 1 allows for a particle falling on either
    // side of a frame boundary.
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    EXPECT_NEAR(ps->time(), 0.5f, 1e-3f);

    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    StepSeconds(0.5);  // nothing moves while hidden

    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    // Exact comparison is fine here: activation restarts the cycle and no frame has run since.
    EXPECT_EQ(ps->time(), 0.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    StepSeconds(0.25);
    EXPECT_NEAR(ps->particleCount(), 5, 1);
}

TEST_F(ParticleSystemTest, WithoutPlayOnAwakeItWaitsForPlay) {
    GameObject* go = GameObject::Create("idle");
    // Inactive before the component is added, otherwise the system would start playing before
    // `playOnAwake` could be switched off.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    go->SetActive(true);
    StepSeconds(0.5);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    StepSeconds(0.5);
    EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, OneShotFinishesAfterItsCycleAndTheLastLifetime) {
    // The cycle ends at 1 s and a particle born just before that lives until about 1.5 s. The
    // checks fall on both sides of these two moments.
    ParticleSystem* ps = AddSystem("puff", nullptr, 1, false, 0.5f);
    StepSeconds(0.9);
    EXPECT_TRUE(ps->isEmitting());
    StepSeconds(0.2);  // 1.1 s: the cycle is over, the last particles still live
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());
    const int live = ps->particleCount();
    EXPECT_GT(live, 0);
    StepSeconds(0.3);  // 1.4 s
    EXPECT_TRUE(ps->IsAlive());
    // At 1.1 s the survivors were born after 0.6 s, at 1.4 s only those born after 0.9 s are left,
    // so the count must drop.
    EXPECT_LT(ps->particleCount(), live);
    StepSeconds(0.2);  // 1.6 s
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, SwitchingLoopingOffLetsTheCurrentCycleFinish) {
    ParticleSystem* ps = AddSystem("stream", nullptr, 1, true, 0.5f);
    StepSeconds(1.5);  // into the second cycle
    ps->main.loop = false;
    StepSeconds(0.4);  // 1.9 s: the second cycle still runs
    EXPECT_TRUE(ps->isEmitting());
    StepSeconds(0.2);  // 2.1 s: it ended at 2 s
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_GT(ps->particleCount(), 0);
    // 2.6 s: the last particle was born just before 2 s and died by 2.5 s.
    StepSeconds(0.5);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, SwitchingEmissionOffLetsLiveParticlesFinish) {
    ParticleSystem* ps = AddSystem("water", nullptr, 5, true, 0.5f, 40);
    StepSeconds(1);
    const int live = ps->particleCount();
    // The steady state is rate times lifetime: 40 a second living 0.5 s gives 20 alive at once.
    EXPECT_NEAR(live, 20, 1);
    ps->emission.enabled = false;
    StepSeconds(0.25);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(ps->particleCount(), live);
    // 0.55 s since emission stopped, longer than the 0.5 s lifetime.
    StepSeconds(0.3);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());  // a looping system keeps running, just empty
    ps->emission.enabled = true;
    StepSeconds(0.25);
    // Only the 0.25 s since switching back on counts, 40 * 0.25 = 10. Catching up on the 0.55 s
    // spent switched off would add about 22 more.
    EXPECT_NEAR(ps->particleCount(), 10, 1);
}

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimesEveryCycle) {
    // With a rate of 0 and a lifetime of 10 s only bursts add particles and none die, so the
    // counts below are exact running totals.
    ParticleSystem* ps = AddSystem("pop", nullptr, 1, true, 10, 0);
    ps->emission.bursts = {{0.0f, 5.0f, 1, 0.01f, 1.0f}, {0.5f, 3.0f, 2, 0.1f, 1.0f}};
    // The system has been playing since it was added, before it had bursts. This starts a new
    // cycle at 0 with them in place, so the burst at time 0 is due.
    ps->Stop();
    ps->Clear();
    ps->Play();
    StepFrames(1);
    EXPECT_EQ(ps->particleCount(), 5);
    StepSeconds(0.5);  // 0.517 s: the first of the two repeats
    EXPECT_EQ(ps->particleCount(), 8);
    StepSeconds(0.1);
    // The second repeat came at 0.5 + 0.1 = 0.6 s: 5 + 3 + 3 = 11.
    EXPECT_EQ(ps->particleCount(), 11);
    StepSeconds(0.35);  // the next cycle begins at 1 s with its own bursts
    EXPECT_EQ(ps->particleCount(), 11);
    StepSeconds(0.1);
    // Just past 1 s only the burst at time 0 has fired again, 11 + 5. The other one is next due at
    // 1.5 s.
    EXPECT_EQ(ps->particleCount(), 16);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsTheCount) {
    ParticleSystem* ps = AddSystem("many", nullptr, 5, true, 10, 600);
    ps->main.maxParticles = 25;
    StepSeconds(1);
    EXPECT_EQ(ps->particleCount(), 25);
    // A manual `Emit` obeys the same cap as emission over time.
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 25);
}

TEST_F(ParticleSystemTest, StopKeepsLiveParticlesUnlessAskedToClear) {
    ParticleSystem* ps = AddSystem("a", nullptr, 5, true, 1);
    StepSeconds(0.5);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    const int live = ps->particleCount();
    EXPECT_GT(live, 0);
    StepSeconds(0.25);
    EXPECT_EQ(ps->particleCount(), live);  // nothing new, nothing old enough to die yet
    // Live particles go on ageing in a stopped system: 1.25 s after the stop even the youngest has
    // passed its 1 s lifetime.
    StepSeconds(1);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    StepSeconds(0.5);
    ps->Stop(true, EParticleStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachChildSystems) {
    ParticleSystem* parent = AddSystem("parent", nullptr, 5, true, 1);
    ParticleSystem* child = AddSystem("child", parent->transform(), 5, true, 1);
    StepSeconds(0.5);
    parent->Clear();
    EXPECT_EQ(child->particleCount(), 0);
    parent->Stop();
    EXPECT_FALSE(child->isPlaying());
    parent->Play(false);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    // The parent is already playing, so nothing changes for it, but the call must still reach the
    // stopped child.
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
}

TEST_F(ParticleSystemTest, EffectRootSwitchesOffOnceEverySystemBelowHasFinished) {
    GameObject* root = GameObject::Create("effect");
    root->AddComponent<ParticleEffectRoot>();
    // This one is finished by 1 s (0.5 s cycle plus 0.5 s lifetime), the longer one by 2 s. The
    // root is checked at 1.5 s and 2.1 s, on either side of the later end.
    AddSystem("short", root->transform(), 0.5f, false, 0.5f);
    ParticleSystem* longer = AddSystem("long", root->transform(), 1, false, 1);
    StepSeconds(1.5);
    EXPECT_TRUE(root->activeSelf());  // the short one is done, the long one not
    StepSeconds(0.6);
    EXPECT_FALSE(root->activeSelf());

    // Taken from the pool again: it plays from its start and ends the same way.
    root->SetActive(true);
    EXPECT_TRUE(longer->isPlaying());
    StepSeconds(1.5);
    EXPECT_TRUE(root->activeSelf());
    StepSeconds(0.6);
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(ParticleSystemTest, LoopingEffectEndsOnlyOnceItsLoopingIsSwitchedOff) {
    GameObject* root = GameObject::Create("effect");
    root->AddComponent<ParticleEffectRoot>();
    ParticleSystem* ps = AddSystem("loop", root->transform(), 1, true, 0.5f);
    // Well into the fourth cycle, which runs from 3 s to 4 s. A looping system never counts as
    // finished, however many cycles have passed.
    StepSeconds(3.2);
    EXPECT_TRUE(root->activeSelf());
    ps->main.loop = false;
    StepSeconds(1.0);  // the cycle ends at 4 s, its last particles at 4.5 s
    EXPECT_TRUE(root->activeSelf());
    StepSeconds(0.4);
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(ParticleSystemTest, StopActionDisablesTheSystemsOwnObject) {
    ParticleSystem* ps = AddSystem("once", nullptr, 0.2f, false, 0.2f);
    ps->main.stopAction = EParticleStopAction::Disable;
    // The cycle ended at 0.2 s, but particles born late in it live until about 0.4 s, and the stop
    // action waits for them.
    StepSeconds(0.3);
    EXPECT_TRUE(ps->gameObject()->activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(ps->gameObject()->activeSelf());
}

// One scaling mode with a parent and an own scale, and the drawn width expected for a particle of
// size 1. `PrintTo` makes a failing case show its name instead of its raw bytes.
struct ScaleCase {
    const char* name;
    EParticleScalingMode mode;
    float parentScale, ownScale;
    float expectedWidth;
    friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }
};

// With parent 2 and own 3, Hierarchy gives 2 * 3 = 6, Local gives 3 and Shape leaves 1. The
// mirrored parent gives -2 * 1, drawn with the positive width 2.
const ScaleCase kScales[] = {
    {"HierarchyTakesTheWholeChain", EParticleScalingMode::Hierarchy, 2, 3, 6},
    {"LocalTakesItsOwnScale", EParticleScalingMode::Local, 2, 3, 3},
    {"ShapeLeavesTheParticlesAlone", EParticleScalingMode::Shape, 2, 3, 1},
    {"HierarchyWithAMirroredParent", EParticleScalingMode::Hierarchy, -2, 1, 2},
};

// `WithParamInterface` adds only the parameter, because the fixture already brings the `Test` base
// that `TestWithParam` would add a second time.
class ParticleScales : public ParticleSystemTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ParticleScales, SizeTheDrawnQuad) {
    const ScaleCase& c = GetParam();
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetLocalScale(Vector3(c.parentScale, c.parentScale, 1));
    ParticleSystem* ps = AddSystem("ps", parent->transform(), 5, true, 5, 0);
    ps->transform()->SetLocalScale(Vector3(c.ownScale, c.ownScale, 1));
    ps->main.scalingMode = c.mode;
    ps->main.startSize = 1.0f;
    ps->Emit(1);
    EXPECT_NEAR(DrawnWidth(ps), c.expectedWidth, 1e-4f);
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Render, ParticleScales, ::testing::ValuesIn(kScales),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleSystemTest, SimulationSpaceDecidesWhetherParticlesFollowTheEmitter) {
    ParticleSystem* local = AddSystem("local", nullptr, 5, true, 5, 0);
    ParticleSystem* world = AddSystem("world", nullptr, 5, true, 5, 0);
    world->main.simulationSpace = EParticleSimulationSpace::World;
    local->Emit(1);
    world->Emit(1);
    // Both move after emitting. The particle kept in local space is carried along, the one in
    // world space stays where it was born.
    local->transform()->SetPosition(Vector3(5, 0, 0));
    world->transform()->SetPosition(Vector3(5, 0, 0));
    StepFrames(1);
    const DrawList& list = RenderModel::Current();
    // Sorting order and depth are equal, so the items come in hierarchy order, the local system
    // first. The assertion also guards the indexing below.
    ASSERT_EQ(list.items.size(), 2u);
    auto centre = [&](const DrawItem& item) {
        const auto v = list.VerticesOf(item);
        // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre of the quad.
        return (v[0].position + v[2].position) * 0.5f;
    };
    ExpectNear(centre(list.items[0]), Vector3(5, 0, 0));
    ExpectNear(centre(list.items[1]), Vector3(0, 0, 0));
}

TEST_F(ParticleSystemTest, CircleShapeEmitsFromItsRimOutwards) {
    ParticleSystem* ps = AddSystem("ring", nullptr, 5, true, 5, 0);
    ps->shape.enabled = true;
    ps->shape.shapeType = EParticleShapeType::Circle;
    ps->shape.radius = 2;
    ps->shape.radiusThickness = 0;
    ps->main.startSpeed = 1.0f;
    ps->Emit(20);
    for (const auto& p : ps->particles()) {
        EXPECT_NEAR(Vector2(p.position).magnitude(), 2.0f, 1e-4f);
        // Outwards at speed 1 from a rim of radius 2 means velocity is position divided by 2: a
        // particle at (2, 0, 0) moves at (1, 0, 0).
        ExpectNear(p.velocity, p.position * 0.5f);
    }
}

TEST_F(ParticleSystemTest, EdgeAndConeShapesKeepTheirSpread) {
    ParticleSystem* edge = AddSystem("edge", nullptr, 5, true, 5, 0);
    edge->shape.enabled = true;
    edge->shape.shapeType = EParticleShapeType::Edge;
    edge->shape.radius = 1.5f;
    edge->main.startSpeed = 2.0f;
    edge->Emit(30);
    for (const auto& p : edge->particles()) {
        // `radius` is half the length of the edge, so x lies between -1.5 and 1.5.
        EXPECT_LE(std::fabs(p.position.x), 1.5f);
        ExpectNear(p.velocity, Vector3(0, 2, 0));
    }
    ParticleSystem* cone = AddSystem("cone", nullptr, 5, true, 5, 0);
    cone->shape.enabled = true;
    cone->shape.shapeType = EParticleShapeType::Cone;
    cone->shape.angle = 30;
    cone->shape.radius = 0.5f;
    cone->main.startSpeed = 1.0f;
    cone->Emit(30);
    for (const auto& p : cone->particles()) {
        EXPECT_LE(Vector2(p.position).magnitude(), 0.5f + 1e-4f);
        // At speed 1, the z component is the cosine of the angle to the cone's axis. Staying
        // within 30 degrees means at least cos 30, about 0.866.
        EXPECT_GE(p.velocity.z, std::cos(30.0f * Mathf::Deg2Rad) - 1e-4f);
        EXPECT_NEAR(p.velocity.magnitude(), 1.0f, 1e-4f);
    }
}

TEST_F(ParticleSystemTest, LifetimeModulesMoveSizeAndFadeParticles) {
    ParticleSystem* ps = AddSystem("ps", nullptr, 5, true, 2, 0);
    ps->velocityOverLifetime.enabled = true;
    ps->velocityOverLifetime.y = 2.0f;
    ps->forceOverLifetime.enabled = true;
    ps->forceOverLifetime.x = 4.0f;
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = MinMaxCurve::FromCurve(1, AnimationCurve::Linear(0, 1, 1, 0));
    ps->colorOverLifetime.enabled = true;
    Gradient fade;
    // Colour stays white and only alpha falls from 1 to 0, so the alpha check below measures the
    // fade alone.
    fade.SetKeys({{Color::white, 0}, {Color::white, 1}}, {{1, 0}, {0, 1}});
    ps->colorOverLifetime.color = fade;
    ps->Emit(1);
    StepSeconds(1);  // half of the two-second life
    ASSERT_EQ(ps->particleCount(), 1);
    const auto& p = ps->particles()[0];
    EXPECT_NEAR(p.velocity.x, 4.0f, 0.01f);
    // Constant acceleration gives half of 4 * 1 * 1, that is 2. The tolerance is wider than for
    // velocity because stepping frame by frame deviates slightly from the exact curve.
    EXPECT_NEAR(p.position.x, 2.0f, 0.05f);
    EXPECT_NEAR(p.position.y, 2.0f, 0.01f);
    EXPECT_NEAR(DrawnWidth(ps), 0.5f, 0.01f);
    // `DrawnWidth` has just rebuilt the list, so `Current` already holds this state.
    const DrawList& list = RenderModel::Current();
    EXPECT_NEAR(Color(list.VerticesOf(list.items[0])[0].color).a, 0.5f, 0.01f);
}

TEST_F(ParticleSystemTest, GravityPullsDownInWorldSpace) {
    GameObject* parent = GameObject::Create("turned");
    // With the parent turned a quarter, gravity wrongly applied along the emitter's own axes would
    // show up in x instead of y.
    parent->transform()->SetLocalEulerAngles(Vector3(0, 0, 90));
    ParticleSystem* ps = AddSystem("rain", parent->transform(), 5, true, 5, 0);
    ps->main.gravityModifier = 1;
    ps->main.simulationSpace = EParticleSimulationSpace::World;
    ps->Emit(1);
    StepSeconds(1);
    ExpectNear(ps->particles()[0].velocity, Vector3(0, -9.81f, 0), 0.01f);
}

TEST_F(ParticleSystemTest, StartValuesDrawBetweenTheirBounds) {
    ParticleSystem* ps = AddSystem("ps", nullptr, 5, true, 5, 0);
    ps->main.startSize = MinMaxCurve::Between(0.5f, 1.5f);
    ps->main.startColor = MinMaxGradient::Between(Color::red, Color::blue);
    ps->Emit(50);
    // Both start beyond the opposite end of the range, so the first particle replaces them.
    float lo = 10, hi = -10;
    for (const auto& p : ps->particles()) {
        lo = std::min(lo, p.size);
        hi = std::max(hi, p.size);
        // Each colour is a blend of the two bounds, so what red loses blue gains: a quarter of the
        // way gives 0.75 + 0.25.
        EXPECT_NEAR(p.color.r + p.color.b, 1.0f, 1e-4f);
    }
    EXPECT_GE(lo, 0.5f);
    EXPECT_LE(hi, 1.5f);
    EXPECT_GT(hi - lo, 0.5f);  // they do vary
    EXPECT_FLOAT_EQ(ps->main.startLifetimeMultiplier(), 5.0f);
    ps->main.SetStartSizeMultiplier(3.0f);
    // Raising the multiplier from the upper bound 1.5 to 3 doubles both bounds, so the lower one
    // goes from 0.5 to 1.
    EXPECT_FLOAT_EQ(ps->main.startSize.constantMin, 1.0f);
}

}  // namespace
}  // namespace Engine
