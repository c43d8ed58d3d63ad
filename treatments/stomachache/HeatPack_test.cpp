// The heat pack as a child plays it: put on its blinking outline while the patient wonders what
// it is, the warmth gauge to 60 %, then the tipped pack turned level about its pivot by a
// circling drag (only small moves toward level count, and only while the finger stays on the
// pack), the gauge to the end and the praise.
#include "treatments/stomachache/HeatPack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "modules/input/UserInput.h"
#include "stage/common/Common.h"
#include "stage/tools/HeatPackGauge.h"
#include "treatments/stomachache/StomachacheTest.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Engine::Headless::HeadlessInput;
using StageTesting::AtTimes;
using StageTesting::FRAME;

constexpr double TOUCHABLE_AT = 1.8;
constexpr float MAX_TIME = 5;
// After the drop: the pack lands (0.3 s), the gauge pops in (0.5 s) and fills to 60 % (3 s);
// then the pack tips over in 0.5 s.
constexpr double TIPS_AFTER_DROP = 0.3 + 0.5 + 0.6 * MAX_TIME;
constexpr double TIPPED_AFTER_DROP = TIPS_AFTER_DROP + 0.5;
const Vector3 OUTLINE_AT(3, -1, 0);
constexpr float HALF_PACK = 0.8f;
constexpr float ON_PACK = 0.7f;  // the finger circles the pivot this far out, on the pack
constexpr float PI = 3.14159265f;

class HeatPackTest : public StomachacheTesting::StomachacheTest {
protected:
    void SetUp() override {
        StomachacheTest::SetUp();
        MakeEffects();
        patient = MakeFigure(0, Vector3(3, -3, 0));
        GameObject* go = GameObject::Create("HeatPack");
        pack = go->AddComponent<HeatPack>();
        pack->cam = Engine::Camera::main();
        pack->hand = MakeHand();
        GameObject* carrier = GameObject::Create("Carrier", go->transform());
        carrier->transform()->SetPosition(Vector3(0, -9, 0));
        touch = MakeTouchable("Pack", Vector3(0, -9, 0), carrier->transform());
        touch->gameObject()->GetComponent<Engine::BoxCollider2D>()->size = Engine::Vector2(2 * HALF_PACK, 1);
        touch->transform()->SetLocalEulerAngles(Vector3(0, 0, 12));
        Bind(touch, pack);
        pack->heatPackParent = carrier->transform();
        pack->heatPack = touch->transform();
        GameObject* outline = GameObject::Create("Outline", go->transform());
        outline->transform()->SetPosition(OUTLINE_AT);
        outline->AddComponent<Engine::BoxCollider2D>()->size = Engine::Vector2(1.6f, 1);
        outline->SetActive(false);
        pack->shadow = outline->AddComponent<Engine::SpriteRenderer>();
        GameObject* gauge = GameObject::Create("Gauge", go->transform());
        gauge->SetActive(false);
        auto* g = gauge->AddComponent<HeatPackGauge>();
        g->maxTime = MAX_TIME;
        g->gaugeScale = gauge->transform();
        g->gaugePos = GameObject::Create("Marker", gauge->transform())->transform();
        for (float y : {0.0f, 4.0f}) {
            GameObject* mark = GameObject::Create("Mark", gauge->transform());
            mark->transform()->SetPosition(Vector3(-6, y, 0));
            g->movePos.emplace_back(mark->transform());
        }
        pack->gauge = g;
        // Pivot 0 at the pack's right end, pivot 1 at its left end.
        for (float side : {1.0f, -1.0f}) {
            GameObject* pivot = GameObject::Create("Pivot", go->transform());
            pivot->transform()->SetPosition(OUTLINE_AT + Vector3(side * HALF_PACK, 0, 0));
            pack->pivot.emplace_back(pivot->transform());
        }
        pack->Init(patient, NoteTime(done));
    }
    Engine::Transform* Pack() const { return touch->transform(); }
    Engine::Transform* Pivot() const { return pack->pivot[pack->step].Get(); }
    float MarkerAt() const { return pack->gauge->gaugePos->position().y / 4; }
    // The pivot's tilt, -180 to 180.
    float Tilt() const {
        const float z = Pivot()->localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    // A point of the pack at `degrees` around the pivot (0 to the right, anticlockwise).
    Vector3 Around(float degrees) const {
        const float a = degrees * PI / 180;
        return Pivot()->position() + Vector3(ON_PACK * std::cos(a), ON_PACK * std::sin(a), 0);
    }
    // Puts the pack on its outline, with the developer key held that picks pivot `pivotIndex`.
    double PutOn(int pivotIndex) {
        StepTo(TOUCHABLE_AT + 0.1);
        const Engine::EKeyCode key = pivotIndex == 1 ? Engine::EKeyCode::Alpha1 : Engine::EKeyCode::Alpha2;
        HeadlessInput::KeyDown(key);
        Drag(Pack(), OUTLINE_AT);
        const double drop = Now();
        StepTo(drop + TIPPED_AFTER_DROP + 2 * FRAME);
        HeadlessInput::KeyUp(key);
        StepFrames(1);
        return drop;
    }

    Engine::SkeletonAnimation* patient = nullptr;
    HeatPack* pack = nullptr;
    Tovix::Module::Input::UserInput* touch = nullptr;
    std::vector<double> done;
};

TEST_F(HeatPackTest, ThePatientWondersUntilTheFirstPressAndThePackOnItsOutlineWarmsTo60Percent) {
    const std::string curious = "stomach_hotpack_lala_small_curious";
    StepTo(TOUCHABLE_AT - 2 * FRAME);
    EXPECT_FALSE(touch->Interactable());
    StepTo(11);
    EXPECT_TRUE(touch->Interactable());
    // From the end of the one-shot guide on, every 4 s.
    EXPECT_TRUE(AtTimes(StartsOf(curious), {TOUCHABLE_AT + 4, TOUCHABLE_AT + 8}));
    HeadlessInput::PressWorld(Pack()->position());
    StepFrames(1);
    EXPECT_FLOAT_EQ(Pack()->localScale().x, HeatPack::HELD_SCALE);
    EXPECT_TRUE(pack->shadow->gameObject()->activeSelf()) << "the outline blinks while the pack is held";
    // Dropped beside the outline.
    const Vector3 beside = OUTLINE_AT + Vector3(0, 1.2f, 0);
    HeadlessInput::MoveWorld(beside);
    HeadlessInput::ReleaseWorld(beside);
    StepFrames(HeadlessInput::queuedFrames());
    EXPECT_FALSE(pack->shadow->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Pack()->localScale().x, 1);
    StepSeconds(1);
    EXPECT_NEAR(Pack()->position().y, beside.y + 0.2f, 1e-3) << "bobbing where it lies";
    EXPECT_NEAR(Pack()->eulerAngles().z, 0, 1e-3) << "turned straight at the first press";
    StepTo(20);
    EXPECT_EQ(StartsOf(curious).size(), 2u) << "no more wondering after the first press";
    EXPECT_EQ(StartsOf(HeatPack::GUIDE_KEY).size(), 3u) << "the one-shot pulse and two looping ones before the press";
    // Onto the outline.
    Drag(Pack(), OUTLINE_AT + Vector3(0.3f, 0.2f, 0));
    const double drop = Now();
    EXPECT_FALSE(touch->Interactable());
    EXPECT_FALSE(touch->allowXAxis || touch->allowYAxis) << "from now on the pack stays where it is put";
    StepTo(drop + 0.3 + FRAME);
    EXPECT_NEAR(Pack()->position().x, OUTLINE_AT.x, 1e-3);
    EXPECT_NEAR(Pack()->position().y, OUTLINE_AT.y, 1e-3);
    EXPECT_EQ(EffectsOn(HeatPack::PUT_EFFECT).size(), 1u);
    EXPECT_EQ(patient->CurrentAnimationName(0), "game02_stomachache/steam");
    EXPECT_TRUE(pack->gauge->gameObject()->activeSelf());
    StepTo(drop + 0.3 + 0.5 + 2 * FRAME);
    EXPECT_EQ(StartsOf(HeatPack::WARM_KEY).size(), 1u);
    StepTo(drop + TIPS_AFTER_DROP - 0.1);
    EXPECT_LT(MarkerAt(), 0.6f);
    EXPECT_EQ(pack->step, -1);
    StepTo(drop + TIPS_AFTER_DROP + 2 * FRAME);
    EXPECT_NEAR(MarkerAt(), 0.6f, 1e-3);
    EXPECT_GE(pack->step, 0) << "tipped over";
    EXPECT_EQ(StartsOf(HeatPack::PUT_KEY).size(), 1u);
    EXPECT_EQ(StartsOf("stomach_hotpack_lala_small_surprise").size(), 1u);
    EXPECT_EQ(patient->CurrentAnimationName(0), "game02_stomachache/curious");
    EXPECT_FALSE(MissedASound());
}

TEST_F(HeatPackTest, OnlySmallMovesTowardLevelTurnThePackAndOnlyWhileTheFingerStaysOnIt) {
    struct Case {
        const char* name;
        int pivot;
        float tilt;    // where the pack rests tipped
        float toward;  // +1: level lies anticlockwise, -1: clockwise
        float start;   // the finger's first place around the pivot
    } cases[] = {
        {"tipped up about the right end", 0, 15, -1, 180 + 15},
        {"tipped down about the left end", 1, -15, +1, -15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        done.clear();
        PutOn(c.pivot);
        ASSERT_EQ(pack->step, c.pivot);
        ASSERT_NEAR(Tilt(), c.tilt, 1e-3);
        ASSERT_TRUE(touch->Interactable());
        const Vector3 packOnPivot = Pack()->localPosition();
        const auto move = [&](float degrees) {
            HeadlessInput::MoveWorld(Around(degrees));
            StepFrames(HeadlessInput::queuedFrames());
        };
        float at = c.start;
        HeadlessInput::PressWorld(Around(at));
        StepFrames(1);
        const size_t pulses = StartsOf(HeatPack::TURN_GUIDE_KEY).size();
        move(at += 5 * c.toward);
        EXPECT_NEAR(std::fabs(Tilt()), 10, 0.05f) << "five degrees toward level";
        move(at -= 5 * c.toward);
        EXPECT_NEAR(std::fabs(Tilt()), 10, 0.05f) << "the wrong way turns nothing";
        move(at += 25 * c.toward);
        EXPECT_NEAR(std::fabs(Tilt()), 10, 0.05f) << "a jerk of 20 degrees or more turns nothing";
        move(at += 4 * c.toward);
        EXPECT_NEAR(std::fabs(Tilt()), 6, 0.05f) << "the next small move counts again";
        EXPECT_EQ(Pack()->localPosition(), packOnPivot) << "the pack never follows the finger";
        // Off the pack and back on: no turning until a new press.
        move(at + 90 * c.toward);
        move(at += 3 * c.toward);
        EXPECT_NEAR(std::fabs(Tilt()), 6, 0.05f);
        HeadlessInput::ReleaseWorld(Around(at));
        StepFrames(HeadlessInput::queuedFrames());
        HeadlessInput::PressWorld(Around(at));
        StepFrames(1);
        // Past level in one move: the pack snaps level and the turning ends.
        move(at += 10 * c.toward);
        const double level = Now();
        EXPECT_NEAR(Tilt(), 0, 1e-4);
        EXPECT_FALSE(touch->Interactable());
        EXPECT_EQ(StartsOf(HeatPack::TURN_GUIDE_KEY).size(), pulses) << "the hints stopped at the first press";
        EXPECT_EQ(StartsOf(HeatPack::WARMER_KEY).size(), 1u);
        EXPECT_EQ(StartsOf("stomach_hotpack_lala_small_relief_02").size(), 1u);
        EXPECT_EQ(EffectsOn(HeatPack::WARM_EFFECT).size(), 1u);
        // The gauge fills up (2 s), pops away (1 s + 0.5 s), then the praise.
        StepTo(level + 0.4 * MAX_TIME + 2 * FRAME);
        EXPECT_NEAR(MarkerAt(), 1, 1e-3);
        EXPECT_TRUE(EffectsOn(0).empty());
        StepTo(level + 0.4 * MAX_TIME + 1.5 + 2 * FRAME);
        EXPECT_EQ(EffectsOn(0).size(), 1u) << "the praise";
        EXPECT_EQ(StartsOf("narr_hospital_019_stomachache").size(), 1u);
        EXPECT_EQ(StartsOf("stomach_hotpack_lala_small_joy").size(), 1u);
        EXPECT_EQ(patient->CurrentAnimationName(0), "game02_stomachache/joy");
        StepTo(level + 0.4 * MAX_TIME + 1.5 + 2 + 3 * FRAME);
        EXPECT_NEAR(Pack()->position().x, 12, 1e-3) << "the pack left";
        ASSERT_EQ(done.size(), 1u);
        EXPECT_NEAR(done[0] - level, 0.4 * MAX_TIME + 1.5 + 2, 3 * FRAME);
        EXPECT_EQ(StartsOf(HeatPack::TURN_GUIDE_KEY).size(), pulses) << "and did not come back";
    }
}

}  // namespace
