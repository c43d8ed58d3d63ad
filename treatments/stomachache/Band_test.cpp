// The arm band as a child plays it: held at its held size even when taken in the middle of a
// guide pulse, its outline blinking while held, put on the injection mark and then on the
// patient's arm, or left bobbing where it was dropped and straightened when taken again.
#include "treatments/stomachache/Band.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "modules/input/UserInput.h"
#include "stage/common/Common.h"
#include "treatments/stomachache/StomachacheTest.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Engine::Headless::HeadlessInput;
using StageTesting::AtTimes;
using StageTesting::FRAME;

constexpr double TOUCHABLE_AT = 1.8;
// The looping guide's first pulse peaks 4.2 s after the band became touchable.
constexpr double PULSE_PEAK_AT = TOUCHABLE_AT + 4 + 0.2;
constexpr float LYING = 20;
const Vector3 MARK_AT(2, 1, 0);

class BandTest : public StomachacheTesting::StomachacheTest {
protected:
    void SetUp() override {
        StomachacheTest::SetUp();
        MakeEffects();
        patient = MakeFigure(0, Vector3(3, -2, 0));
        GameObject* go = GameObject::Create("Band");
        band = go->AddComponent<Band>();
        band->hand = MakeHand();
        GameObject* carried = GameObject::Create("Carried", go->transform());
        carried->transform()->SetPosition(Vector3(0, -9, 0));
        touch = MakeTouchable("Strip", Vector3(0, -9, 0), carried->transform());
        touch->transform()->SetLocalEulerAngles(Vector3(0, 0, LYING));
        Bind(touch, band);
        band->band = carried->transform();
        GameObject* mark = GameObject::Create("Mark", go->transform());
        mark->transform()->SetPosition(MARK_AT);
        mark->AddComponent<Engine::BoxCollider2D>()->size = Engine::Vector2(0.6f, 0.6f);
        band->hurt = mark->AddComponent<Engine::SpriteRenderer>();
        GameObject* outline = GameObject::Create("Outline", go->transform());
        outline->transform()->SetPosition(MARK_AT + Vector3(0.1f, 0.05f, 0));
        outline->SetActive(false);
        band->shadow = outline->AddComponent<Engine::SpriteRenderer>();
        band->Init(patient, NoteTime(done));
    }
    Engine::Transform* Strip() const { return touch->transform(); }
    bool Outlined() const { return band->shadow->gameObject()->activeSelf(); }
    bool OnArm() const {
        const Engine::Slot* slot = patient->FindSlot("arm_band_lala_small");
        return slot && slot->attachment;
    }

    Engine::SkeletonAnimation* patient = nullptr;
    Band* band = nullptr;
    Tovix::Module::Input::UserInput* touch = nullptr;
    std::vector<double> done;
};

TEST_F(BandTest, TheFirstPressHoldsTheBandAtItsHeldSizeEvenAtThePeakOfAPulse) {
    struct Case {
        const char* name;
        double pressAt;
    } cases[] = {
        {"between pulses", TOUCHABLE_AT + 1},
        {"at the peak of a pulse", PULSE_PEAK_AT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StepTo(c.pressAt - FRAME);
        if (c.pressAt == PULSE_PEAK_AT) {
            ASSERT_GT(Strip()->localScale().x, 1.05f) << "pulsing";
        }
        HeadlessInput::PressWorld(Strip()->position());
        StepFrames(1);
        EXPECT_FLOAT_EQ(Strip()->localScale().x, Band::HELD_SCALE);
        StepTo(c.pressAt + 6);
        EXPECT_FLOAT_EQ(Strip()->localScale().x, Band::HELD_SCALE) << "no guide pulses the held band";
        EXPECT_TRUE(Outlined()) << "the outline blinks while it is held";
        EXPECT_NEAR(Strip()->eulerAngles().z, 0, 1e-3) << "straightened";
    }
}

TEST_F(BandTest, ADropOnTheMarkPutsTheBandOnTheArmAndADropBesideItLeavesItBobbing) {
    StepTo(TOUCHABLE_AT + 0.1);
    // Taken and let go at once, while it still turns straight: it bobs where it lies.
    HeadlessInput::PressWorld(Strip()->position());
    HeadlessInput::ReleaseWorld(Strip()->position());
    StepFrames(HeadlessInput::queuedFrames());
    EXPECT_FALSE(Outlined());
    EXPECT_FLOAT_EQ(Strip()->localScale().x, 1);
    EXPECT_GT(Strip()->eulerAngles().z, 1);
    // Taken again before it is straight (the press stops its turn), and dropped beside the mark.
    const Vector3 beside = MARK_AT + Vector3(0, 0.5f, 0);
    Drag(Strip(), beside);
    EXPECT_FALSE(Outlined());
    EXPECT_TRUE(band->hurt->gameObject()->activeSelf());
    StepSeconds(1);
    EXPECT_NEAR(Strip()->position().y, beside.y + 0.2f, 1e-3) << "bobbing where it lies";
    EXPECT_NEAR(Strip()->eulerAngles().z, 0, 1e-3) << "straightened by the second press";
    EXPECT_FALSE(OnArm());
    // Onto the mark.
    Drag(Strip(), MARK_AT);
    const double put = Now();
    EXPECT_FALSE(band->hurt->gameObject()->activeSelf()) << "the band covers the mark";
    EXPECT_FALSE(touch->Interactable()) << "a band on its way takes no press";
    Tap(Strip());
    StepTo(put + 0.3 + FRAME);
    EXPECT_EQ(EffectsOn(Band::EFFECT).size(), 1u);
    EXPECT_TRUE(AtTimes(StartsOf(Band::PUT_KEY), {put + 0.3}));
    EXPECT_FALSE(Strip()->gameObject()->activeSelf());
    EXPECT_TRUE(OnArm());
    StepTo(put + 0.3 + 2 + 2 * FRAME);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NEAR(done[0] - put, 0.3 + 2, 2 * FRAME);
    band->SetBand(false);
    EXPECT_FALSE(OnArm());
    EXPECT_FALSE(MissedASound());
}

}  // namespace
