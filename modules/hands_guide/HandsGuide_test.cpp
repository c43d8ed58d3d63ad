/*
 * Checks the hand guides by stepping frames and sampling what a player would see: alpha, sprite
 * name, position, trail and active flags. A shared fixture builds an inactive guide object; each
 * test fills in the guide's fields, switches the object on and then moves along a timeline
 * measured in seconds. Looping kinds are sampled over more than one cycle, and stopping or
 * disabling is checked by sampling again much later. Parameterised tests at the end cover
 * behaviour that several kinds share.
 */
#include "modules/hands_guide/HandsGuide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/testing/EngineTest.h"
#include "engine/tween/Tweens.h"
#include "modules/hands_guide/HandsGuideAllSide.h"
#include "modules/hands_guide/HandsGuideCircle.h"
#include "modules/hands_guide/HandsGuideDrag.h"
#include "modules/hands_guide/HandsGuideDragTwoSide.h"
#include "modules/hands_guide/HandsGuideHold.h"
#include "modules/hands_guide/HandsGuideTouch.h"
#include "modules/hands_guide/HandsGuideTypes.h"

namespace Tovix::Module::HandsGuide::Scripts {
namespace {

using Engine::GameObject;
using Engine::SpriteRenderer;
using Engine::Vector3;

// The label doubles as the sprite's name, which is how the tests tell the open hand from the
// pressed one.
std::shared_ptr<Engine::Sprite> Picture(const std::string& label) {
    Engine::SpritePlaceholder look;
    look.label = label;
    auto sprite = Engine::Sprite::CreatePlaceholder(look);
    sprite->name = label;
    return sprite;
}

// Waits in these guides are whole frames at 60 fps and each may round up by one, so the samples
// below sit in the middle of what they look at.
class HandsGuideTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::InstallRender();
        Engine::InstallTweens();
        RegisterHandsGuideTypes(Engine::TypeRegistry::Instance());
        basic = Picture("hand_basic");
        hold = Picture("hand_hold");
        root = GameObject::Create("guide");
        // Kept inactive so that a guide added to it does not wake before the test has set its
        // fields; SwitchOn wakes it.
        root->SetActive(false);
    }

    // A hand under the guide, transparent as scene data has it.
    SpriteRenderer* MakeHand(const Vector3& at = {0, 0, 0}) {
        GameObject* hand = GameObject::Create("hand", root->transform());
        hand->transform()->SetLocalPosition(at);
        // The renderer sits on a child, so guides are given the parent as their handle: they move
        // the parent and look for the picture beneath it.
        GameObject* picture = GameObject::Create("picture", hand->transform());
        auto* r = picture->AddComponent<SpriteRenderer>();
        r->color.a = 0;
        return r;
    }
    Engine::Transform* MakeSpot(const std::string& name, const Vector3& at) {
        GameObject* spot = GameObject::Create(name, root->transform());
        // Placed in world space, unlike the hand, because the tests compare the handle's world
        // position with the spots.
        spot->transform()->SetPosition(at);
        return spot->transform();
    }
    SpriteRenderer* MakeRing(const std::string& name) {
        auto* ring = GameObject::Create(name, root->transform())->AddComponent<SpriteRenderer>();
        ring->color.a = 0;
        return ring;
    }
    // Steps to `seconds` after the guide was switched on.
    void At(double seconds) {
        // Times are absolute and only the difference is stepped: At(0.9) then At(1.15) runs 54
        // frames and then 15 more, to frame 69. Calls must therefore go forward in time.
        const int frame = static_cast<int>(std::lround(seconds * 60));
        StepFrames(frame - _frames);
        _frames = frame;
    }
    void SwitchOn() {
        root->SetActive(true);
        // Restarts the clock. Calling SetActive on the root directly leaves it running, which some
        // tests rely on.
        _frames = 0;
    }

    std::shared_ptr<Engine::Sprite> basic, hold;
    GameObject* root = nullptr;

private:
    int _frames = 0;
};

// ---- drag ----

class DragGuideTest : public HandsGuideTest {
protected:
    void SetUp() override {
        HandsGuideTest::SetUp();
        hand = MakeHand();
        // The trail shares the picture's object, so it travels with the hand.
        trail = hand->gameObject()->AddComponent<Engine::TrailRenderer>();
        // A recognisable value: the samples expect it back while the hand strokes, and -1 while
        // the trail is switched off.
        trail->time = 0.5f;
        guide = root->AddComponent<HandsGuideDrag>();
        guide->startSpot = MakeSpot("start", {-2, 0, 0});
        guide->endSpot = MakeSpot("end", {2, 1, 0});
        guide->handle = hand->transform()->parent();
        guide->trailRenderer = trail;
        guide->basicSpr = basic;
        guide->holdSpr = hold;
    }
    float HandX() const { return guide->handle->position().x; }
    SpriteRenderer* hand = nullptr;
    Engine::TrailRenderer* trail = nullptr;
    HandsGuideDrag* guide = nullptr;
};

// One moment of the drag timeline and what must be visible then. The name labels the failure
// trace.
struct DragSample {
    const char* name;
    double at;
    float alpha;  // < 0: between 0 and 1
    const char* sprite;
    float handX;
    float trailTime;
    friend void PrintTo(const DragSample& s, std::ostream* os) { *os << s.name; }
};

// Defaults: 1 s before the first stroke, then one every 0.3 + 0.3 + 1 + 3 = 4.6 s.
const DragSample DRAG_SAMPLES[] = {
    {"waiting out the start delay", 0.9, 0, "hand_basic", -2, 0.5f},
    {"fading in, open", 1.15, -1, "hand_basic", -2, 0.5f},
    {"pressed, before the move", 1.5, -1, "hand_hold", -2, 0.5f},
    {"arrived, trail gone, faded out", 3.2, 0, "hand_hold", 2, -1},
    {"still waiting between strokes", 5.4, 0, "hand_hold", 2, -1},
    {"the next stroke starts back at the start", 5.75, -1, "hand_basic", -2, -1},
    {"pressed again, still fading in", 6.1, -1, "hand_hold", -2, 0.5f},
    {"second arrival", 7.8, 0, "hand_hold", 2, -1},
};

// The samples run through two strokes. The second repeats the first 4.6 s later, so the arrival
// seen at 3.2 s is looked for again at 7.8 s.
TEST_F(DragGuideTest, LoopingStrokeFollowsItsTimeline) {
    SwitchOn();
    for (const DragSample& s : DRAG_SAMPLES) {
        SCOPED_TRACE(s.name);
        At(s.at);
        // A negative alpha in the table means a fade is under way; only the open range is checked,
        // since the exact value depends on frame rounding.
        if (s.alpha < 0) {
            EXPECT_GT(hand->color.a, 0.0f);
            EXPECT_LT(hand->color.a, 1.0f);
        } else {
            EXPECT_NEAR(hand->color.a, s.alpha, 1e-4f);
        }
        // Stops the test here if no sprite is set, because the next line dereferences it.
        ASSERT_NE(hand->sprite, nullptr);
        EXPECT_EQ(hand->sprite->name, s.sprite);
        EXPECT_NEAR(HandX(), s.handX, 1e-3f);
        EXPECT_FLOAT_EQ(trail->time, s.trailTime);
    }
}

// Disabling at 0.5 s falls inside the 1 s start delay, so by 3 s an uncancelled stroke would have
// shown and moved the hand.
TEST_F(DragGuideTest, DisabledDuringItsStartDelayItNeverShowsAndStartsOverWhenEnabled) {
    SwitchOn();
    At(0.5);
    root->SetActive(false);
    At(3.0);
    EXPECT_EQ(hand->color.a, 0.0f);
    EXPECT_NEAR(HandX(), -2.0f, 1e-4f);
    // The clock is not reset: enabled at 3 s, the stroke is due at 4 s, so the hand is still
    // transparent at 3.9 s and visible by 4.2 s.
    root->SetActive(true);
    At(3.9);
    EXPECT_EQ(hand->color.a, 0.0f) << "the start delay counts from the new enabling";
    At(4.2);
    EXPECT_GT(hand->color.a, 0.0f);
}

TEST_F(DragGuideTest, StopHandGuideFreezesTheStrokeWhereItIs) {
    SwitchOn();
    // The move runs from about 1.6 to 2.6 s, so this is partway between the spots.
    At(2.0);
    guide->StopHandGuide();
    EXPECT_TRUE(Logged("StopHandGuide"));
    const float x = HandX();
    EXPECT_GT(x, -2.0f);
    EXPECT_LT(x, 2.0f);
    At(8.0);
    // Exact equality is intended: nothing may write the position after the stop. By 8 s a
    // surviving loop would have started its second stroke.
    EXPECT_EQ(HandX(), x);
    // The move tween is found by the guide's number written as text, so this also shows that
    // nothing with that id is left.
    EXPECT_FALSE(Engine::Tweens::IsTweening(std::to_string(guide->tweenId)));
}

// With looping off the stroke starts at once, and neither StopHandGuide nor disabling the object
// ends it.
TEST_F(DragGuideTest, ASingleStrokeHasNoDelayAndOutlivesStopping) {
    guide->loop = false;
    SwitchOn();
    At(0.15);
    EXPECT_GT(hand->color.a, 0.0f);
    At(0.45);
    EXPECT_EQ(hand->sprite->name, "hand_hold");
    guide->StopHandGuide();
    root->SetActive(false);
    root->SetActive(true);  // a fresh enabling starts another stroke beside it; both end at the end spot
    // The second stroke starts at 0.45 s and needs 0.3 + 0.3 + 1 s, so it has arrived by about
    // 2.05 s.
    At(2.5);
    EXPECT_NEAR(HandX(), 2.0f, 1e-3f);
    At(8.0);
    EXPECT_NEAR(HandX(), 2.0f, 1e-3f) << "no repetition";
}

// ---- touch ----

class TouchGuideTest : public HandsGuideTest {
protected:
    // The ring is separate from the hand and begins transparent but active, so the test can see
    // the guide hide it.
    void SetUp() override {
        HandsGuideTest::SetUp();
        hand = MakeHand();
        ring = MakeRing("ring");
        guide = root->AddComponent<HandsGuideTouch>();
        guide->handle = hand->transform()->parent();
        guide->pointEffectSRr = ring;
        guide->basicSpr = basic;
        guide->holdSpr = hold;
    }
    SpriteRenderer* hand = nullptr;
    SpriteRenderer* ring = nullptr;
    HandsGuideTouch* guide = nullptr;
};

// One moment of the tap. A null sprite means that the guide has not yet given the hand a picture.
struct TouchSample {
    const char* name;
    double at;
    float handAlpha;  // < 0: fading
    const char* sprite;
    bool ringShown;
    friend void PrintTo(const TouchSample& s, std::ostream* os) { *os << s.name; }
};

// Defaults: shows at 1 s, presses 0.3 s later for 0.15 s, starts fading 0.3 s after lifting
// (over 0.3 s) and shows again 3.3 s after the fade began.
const TouchSample TOUCH_SAMPLES[] = {
    {"before the start delay", 0.9, 0, nullptr, false}, {"shown, open", 1.15, 1, "hand_basic", false},
    {"pressed, ring on", 1.4, 1, "hand_hold", true},    {"lifted", 1.65, 1, "hand_basic", true},
    {"fading", 1.95, -1, "hand_basic", true},           {"faded", 2.4, 0, "hand_basic", true},
    {"still away", 4.95, 0, "hand_basic", true},        {"shown again", 5.3, 1, "hand_basic", true},
    {"pressed again", 5.5, 1, "hand_hold", true},
};

// Follows one whole tap and the start of the next. The first Show is at 1 s and the second at 1 +
// 0.3 + 0.15 + 0.3 + 3.3 = 5.05 s, which is why 4.95 s still expects an invisible hand. After the
// first press the ring is expected to stay active throughout, even when faded.
TEST_F(TouchGuideTest, LoopingTapFollowsItsTimeline) {
    SwitchOn();
    EXPECT_FALSE(ring->gameObject()->activeSelf()) << "the ring is hidden at the start";
    for (const TouchSample& s : TOUCH_SAMPLES) {
        SCOPED_TRACE(s.name);
        At(s.at);
        if (s.handAlpha < 0) {
            EXPECT_GT(hand->color.a, 0.0f);
            EXPECT_LT(hand->color.a, 1.0f);
            // The ring must fade along with the hand, not after it.
            EXPECT_GT(ring->color.a, 0.0f);
            EXPECT_LT(ring->color.a, 1.0f);
        } else {
            EXPECT_NEAR(hand->color.a, s.handAlpha, 1e-4f);
        }
        if (s.sprite) {
            ASSERT_NE(hand->sprite, nullptr);
            EXPECT_EQ(hand->sprite->name, s.sprite);
        } else {
            EXPECT_EQ(hand->sprite, nullptr);
        }
        EXPECT_EQ(ring->gameObject()->activeSelf(), s.ringShown);
    }
}

TEST_F(TouchGuideTest, DisablingStopsTheTapAndItsFade) {
    SwitchOn();
    // The fade lasts from about 1.75 to 2.05 s.
    At(1.95);  // fading
    guide->SetEnabled(false);
    const float a = hand->color.a;
    // Late enough to catch both possible leftovers: a fade that ran on would have reached zero,
    // and a loop that ran on would have shown the hand again at 5.05 s.
    At(6.0);
    EXPECT_EQ(hand->color.a, a);
}

// ---- hold ----

class HoldGuideTest : public HandsGuideTest {
protected:
    void SetUp() override {
        HandsGuideTest::SetUp();
        hand = MakeHand();
        for (const char* n : {"ring0", "ring1", "ring2"}) rings.push_back(MakeRing(n));
        guide = root->AddComponent<HandsGuideHold>();
        guide->handle = hand->transform()->parent();
        // The order of this list is the order in which the rings appear.
        for (auto* r : rings) guide->pointEffectSRrs.emplace_back(r);
        guide->basicSpr = basic;
        guide->holdSpr = hold;
    }
    // Gives the active flags as one digit per ring, in list order: "110" means that the first two
    // are on.
    std::string Shown() const {
        std::string out;
        for (auto* r : rings) out += r->gameObject()->activeSelf() ? '1' : '0';
        return out;
    }
    SpriteRenderer* hand = nullptr;
    std::vector<SpriteRenderer*> rings;
    HandsGuideHold* guide = nullptr;
};

// The press comes at 1 s and shows no ring yet; the rings follow at 1.1, 1.2 and 1.3 s. Each
// sample lies half an interval past a change, which leaves room for waits that round up by a
// frame. The last one, at 4 s, shows that nothing is hidden or repeated afterwards.
TEST_F(HoldGuideTest, PressesAfterTheStartDelayAndShowsTheRingsATenthApart) {
    SwitchOn();
    struct Sample {
        double at;
        const char* rings;
    } samples[] = {{0.95, "000"}, {1.05, "000"}, {1.15, "100"}, {1.25, "110"}, {1.35, "111"}, {4.0, "111"}};
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        At(s.at);
        EXPECT_EQ(Shown(), s.rings);
    }
    EXPECT_EQ(hand->sprite->name, "hand_hold") << "the hand stays pressed";
    EXPECT_FLOAT_EQ(hand->color.a, 1.0f);
    // The rings were created with zero alpha, so this value must come from the guide.
    for (auto* r : rings) EXPECT_FLOAT_EQ(r->color.a, 0.7f);
}

// Both calls are made during the start delay, before anything is visible, and the press must still
// happen and show all three rings.
TEST_F(HoldGuideTest, NeitherStoppingNorDisablingCutsThePressShort) {
    SwitchOn();
    At(0.5);
    guide->StopHandGuide();
    guide->SetEnabled(false);
    At(1.5);
    EXPECT_EQ(Shown(), "111");
    EXPECT_TRUE(Logged("StopHandGuide"));
}

// ---- drag back and forth ----

class TwoSideGuideTest : public HandsGuideTest {
protected:
    void SetUp() override {
        HandsGuideTest::SetUp();
        hand = MakeHand();
        // Opaque from the start, unlike the other fixtures' hands, so that every sample can expect
        // an alpha of exactly 1.
        hand->color.a = 1;
        trail = hand->gameObject()->AddComponent<Engine::TrailRenderer>();
        trail->time = 0.5f;
        guide = root->AddComponent<HandsGuideDragTwoSide>();
        guide->startSpot = MakeSpot("start", {-2, 0, 0});
        guide->endSpot = MakeSpot("end", {2, 0, 0});
        guide->handle = hand->transform()->parent();
        guide->trailRenderer = trail;
        guide->basicSpr = basic;
        guide->holdSpr = hold;
    }
    SpriteRenderer* hand = nullptr;
    Engine::TrailRenderer* trail = nullptr;
    HandsGuideDragTwoSide* guide = nullptr;
};

// Covers three strokes, so each turning point is seen: at the end spot, back at the start and at
// the end again. The pressed sprite must hold from the first press onwards, and the trail must be
// on during a stroke and off at rest.
TEST_F(TwoSideGuideTest, StrokesToTheEndThenBackWithoutLifting) {
    SwitchOn();
    struct Sample {
        const char* name;
        double at;
        const char* sprite;
        float x;  // NAN: on the way
        float trailTime;
    } samples[] = {
        {"open at the start", 1.15, "hand_basic", -2, 0.5f},
        {"pressed", 1.45, "hand_hold", -2, 0.5f},
        {"first stroke", 2.1, "hand_hold", NAN, 0.5f},
        {"at the end, trail off", 3.0, "hand_hold", 2, -1},
        {"second stroke goes back", 6.2, "hand_hold", NAN, 0.5f},
        {"back at the start", 7.0, "hand_hold", -2, -1},
        {"third stroke to the end again", 11.0, "hand_hold", 2, -1},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.name);
        At(s.at);
        EXPECT_EQ(hand->sprite->name, s.sprite);
        const float x = guide->handle->position().x;
        // NAN marks a hand between the spots. It compares unequal even to itself, so it has to be
        // detected with isnan.
        if (std::isnan(s.x)) {
            EXPECT_GT(x, -2.0f);
            EXPECT_LT(x, 2.0f);
        } else {
            EXPECT_NEAR(x, s.x, 1e-3f);
        }
        EXPECT_FLOAT_EQ(trail->time, s.trailTime);
        EXPECT_FLOAT_EQ(hand->color.a, 1.0f) << "never fades";
    }
}

// ---- circles ----

class CircleGuideTest : public HandsGuideTest {
protected:
    // Builds a hand and a circle with a pivot for either circular guide and returns the guide with
    // its fields set. The root is still inactive, so a test can change more fields before
    // SwitchOn.
    template <class G>
    G* Make() {
        hand = MakeHand();
        GameObject* c = GameObject::Create("circle", root->transform());
        GameObject* p = GameObject::Create("pivot", c->transform());
        // One unit up in the circle's own space. The guide scales the circle by its radius, so
        // with a radius of 2 the pivot ends up two units from the centre.
        p->transform()->SetLocalPosition({0, 1, 0});
        G* g = root->AddComponent<G>();
        g->radius = 2;
        g->circle = c->transform();
        g->pivot = p->transform();
        g->handle = hand->transform()->parent();
        return g;
    }
    float CircleZ() const { return root->transform()->Find("circle")->localEulerAngles().z; }
    Vector3 Hand() const { return hand->transform()->parent()->position(); }
    Vector3 Pivot() const { return root->transform()->Find("circle/pivot")->position(); }
    SpriteRenderer* hand = nullptr;
};

// Traces a swing, the rest at its end, the restart from zero and the stop.
TEST_F(CircleGuideTest, SwingsToItsAngleWithTheHandOnThePivotAndStopsAtRest) {
    HandsGuideCircle* g = Make<HandsGuideCircle>();
    SwitchOn();
    EXPECT_EQ(root->transform()->Find("circle")->localScale(), Vector3(2, 2, 2));
    // The hand is already on the scaled pivot before any frame has been stepped.
    EXPECT_EQ(hand->transform()->parent()->localPosition(), Vector3(0, 2, 0));
    At(0.9);
    EXPECT_NEAR(CircleZ(), 0.0f, 1e-3f) << "the first wait is a fixed second";
    At(1.5);
    EXPECT_GT(CircleZ(), 1.0f);
    EXPECT_LT(CircleZ(), 60.0f);
    // Checked in mid-swing: the hand must follow the pivot during the motion, not just at its
    // ends.
    EXPECT_NEAR((Hand() - Pivot()).magnitude(), 0.0f, 1e-4f);
    At(2.5);
    EXPECT_NEAR(CircleZ(), 60.0f, 1e-2f);
    // Turning the point (0, 2) by +60 degrees is counterclockwise, which gives x = -2 * sin(60) =
    // -1.73.
    EXPECT_NEAR(Hand().x, -2 * std::sin(60 * 3.14159265f / 180), 1e-3f);
    At(4.9);
    EXPECT_NEAR(CircleZ(), 60.0f, 1e-2f) << "resting for the loop interval";
    At(5.5);
    EXPECT_GT(CircleZ(), 0.5f) << "the next swing starts from the rest angle";
    // Still resting, the angle would be 60, so a value below 59 shows that the swing has begun
    // anew.
    EXPECT_LT(CircleZ(), 59.0f);
    g->StopHandGuide();
    // No frame is stepped in between: the stop itself must put the circle back at zero.
    EXPECT_NEAR(CircleZ(), 0.0f, 1e-3f);
    At(9.0);
    EXPECT_NEAR(CircleZ(), 0.0f, 1e-3f);
}

// Euler angles are read from 0 to 360, so turning clockwise counts down from 360. At one turn a
// second, 0.25 s gives -90, read as 270, and 1.75 s gives -630, read as 90.
TEST_F(CircleGuideTest, AllSideTurnsClockwiseWithoutPauseUntilStopped) {
    HandsGuideAllSide* g = Make<HandsGuideAllSide>();
    SwitchOn();
    At(0.25);
    EXPECT_NEAR(CircleZ(), 270.0f, 0.5f) << "a quarter turn clockwise";
    EXPECT_NEAR((Hand() - Pivot()).magnitude(), 0.0f, 1e-4f);
    At(1.75);
    EXPECT_NEAR(CircleZ(), 90.0f, 0.5f) << "three quarters into the second turn";
    g->StopHandGuide();
    EXPECT_NEAR(CircleZ(), 0.0f, 1e-3f);
    At(3.0);
    EXPECT_NEAR(CircleZ(), 0.0f, 1e-3f);
}

// ---- the kinds that draw a trail ----

struct TrailCase {
    const char* name;
    // Adds the guide with `trail` as its trail.
    std::function<HandsGuide*(GameObject*, Engine::TrailRenderer*)> add;
    friend void PrintTo(const TrailCase& c, std::ostream* os) { *os << c.name; }
};

// Each kind declares its own trail field, so the assignment needs the concrete type; the caller
// gets back the base pointer.
template <class G>
HandsGuide* WithTrail(GameObject* go, Engine::TrailRenderer* trail) {
    G* g = go->AddComponent<G>();
    g->trailRenderer = trail;
    return g;
}

const TrailCase TRAIL_CASES[] = {
    {"drag", WithTrail<HandsGuideDrag>},
    {"drag two side", WithTrail<HandsGuideDragTwoSide>},
    {"circle", WithTrail<HandsGuideCircle>},
};

class TrailKinds : public HandsGuideTest, public ::testing::WithParamInterface<TrailCase> {};

// A width of 0.2 under an x scale of 3 must become 0.6. The y scale of 2 differs so that using the
// wrong axis would show.
TEST_P(TrailKinds, TheTrailScalesWithTheGuideAndItsIdIsTheInstanceNumber) {
    auto* trail = MakeHand()->gameObject()->AddComponent<Engine::TrailRenderer>();
    trail->startWidth = 0.2f;
    root->transform()->SetLocalScale({3, 2, 1});
    HandsGuide* guide = GetParam().add(root, trail);
    // Keeps the gesture from starting, so that what is seen comes from waking alone.
    guide->playOnWake = false;
    SwitchOn();
    EXPECT_FLOAT_EQ(trail->startWidth, 0.6f) << "by the guide's x scale";
    EXPECT_EQ(guide->tweenId, guide->GetInstanceID());
    // Disabling and enabling again must not scale a second time, which would give 1.8.
    root->SetActive(false);
    SwitchOn();
    EXPECT_FLOAT_EQ(trail->startWidth, 0.6f) << "once, when the guide comes alive";
}

INSTANTIATE_TEST_SUITE_P(HandsGuide, TrailKinds, ::testing::ValuesIn(TRAIL_CASES));

// ---- start and stop by name ----

struct KindCase {
    const char* name;
    std::function<HandsGuide*(GameObject*)> add;
    friend void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }
};

// The guides are added with no hand, sprites or spots, so starting and stopping them also has to
// work with empty references.
const KindCase KIND_CASES[] = {
    {"touch", [](GameObject* go) { return go->AddComponent<HandsGuideTouch>(); }},
    {"drag", [](GameObject* go) { return go->AddComponent<HandsGuideDrag>(); }},
    {"drag two side", [](GameObject* go) { return go->AddComponent<HandsGuideDragTwoSide>(); }},
    {"circle", [](GameObject* go) { return go->AddComponent<HandsGuideCircle>(); }},
    {"hold", [](GameObject* go) { return go->AddComponent<HandsGuideHold>(); }},
};

class GuideKinds : public HandsGuideTest, public ::testing::WithParamInterface<KindCase> {};

// Goes through the type registry, as a call bound by name would, and expects each method to leave
// its name in the log.
TEST_P(GuideKinds, StartAndStopByNameLogFirst) {
    const KindCase& c = GetParam();
    HandsGuide* g = c.add(root);
    g->playOnWake = false;
    SwitchOn();
    // Looked up from a base reference, so the result must describe the concrete kind, and both
    // methods must be found from there.
    const Engine::TypeInfo* type = Engine::TypeRegistry::Instance().TypeOf(*g);
    ASSERT_NE(type, nullptr);
    const Engine::MethodInfo* start = type->FindMethod("StartHandGuide");
    const Engine::MethodInfo* stop = type->FindMethod("StopHandGuide");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(stop, nullptr);
    start->invoke(*g, nullptr);
    EXPECT_TRUE(Logged("StartHandGuide"));
    stop->invoke(*g, nullptr);
    EXPECT_TRUE(Logged("StopHandGuide"));
}

INSTANTIATE_TEST_SUITE_P(HandsGuide, GuideKinds, ::testing::ValuesIn(KIND_CASES));

}  // namespace
}  // namespace Tovix::Module::HandsGuide::Scripts
