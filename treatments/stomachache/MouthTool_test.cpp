// The capsule and the cup of water as a child gives them: each held at its own size, the patient
// opening the mouth and following it with the eyes (the small patient with the mouth too), a drop
// on the mouth that ends in eating or drinking, and a drop beside it that leaves the tool bobbing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "modules/input/UserInput.h"
#include "stage/common/Common.h"
#include "stage/tools/MoveEyeBone.h"
#include "treatments/stomachache/Capsule.h"
#include "treatments/stomachache/Cup.h"
#include "treatments/stomachache/StomachacheTest.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Engine::Headless::HeadlessInput;
using StageTesting::AtTimes;
using StageTesting::FRAME;

constexpr double TOUCHABLE_AT = 1.8;
// Comes to 6.0 s on the test clock. The first test stops one frame short of it, where the tool
// must be scaled above 1.05.
constexpr double PULSE_PEAK_AT = TOUCHABLE_AT + 4 + 0.2;

// One kind of tool with the values a test expects of it: held and rest are the x scales after a
// press and after a miss, and cup selects the component that Make adds.
struct Tool {
    const char* name;
    bool cup;
    float held;
    float rest;
    const char* select;
};
const Tool CAPSULE{"the capsule", false, 0.96f, 0.8f, "stomach_drug_select"};
const Tool CUP{"the cup", true, 1.2f, 1.0f, "stomach_water_select"};

class MouthToolTest : public StomachacheTesting::StomachacheTest {
protected:
    // Builds the patient, the tool and two mouths, then starts the tool. patiIndex must be set
    // before Init, which reads it to choose the active mouth, and every reference must be filled
    // by then because Init uses them at once.
    void Make(const Tool& kind, int pati) {
        Common::patiIndex = pati;
        MakeEffects();
        patient = MakeFigure(pati, Vector3(3, -2, 0));
        GameObject* go = GameObject::Create(kind.cup ? "Cup" : "Capsule");
        tool = kind.cup ? static_cast<MouthTool*>(go->AddComponent<Cup>()) : go->AddComponent<Capsule>();
        tool->hand = MakeHand();
        GameObject* carrier = GameObject::Create("Carrier", go->transform());
        carrier->transform()->SetPosition(Vector3(0, -9, 0));
        // The touchable part is a child of the carrier, so moving the carrier brings it along
        // while a press can scale the tool alone.
        touch = MakeTouchable("Tool", Vector3(0, -9, 0), carrier->transform());
        Bind(touch, tool);
        tool->moveTransform = carrier->transform();
        tool->tool = touch->transform();
        for (int column = 0; column < 2; ++column) {
            GameObject* mouth = GameObject::Create("Mouth" + std::to_string(column), go->transform());
            mouth->transform()->SetPosition(MouthAt(column));
            // Half the width is 0.3, so a drop 0.31 to the side of the centre lies just 0.01
            // outside.
            mouth->AddComponent<Engine::BoxCollider2D>()->size = Engine::Vector2(0.6f, 0.4f);
            tool->hitPoints.emplace_back(mouth);
        }
        tool->mthEye = GameObject::Create("MouthEye", go->transform())->AddComponent<MoveEyeBone>();
        // The callback writes the clock time into done, so its size tells how often the tool
        // finished and its entries tell when.
        tool->Init(patient, NoteTime(done));
    }
    // The columns sit one unit apart, at y 0.5 and 1.5. With boxes 0.4 high they cover 0.3 to 0.7
    // and 1.3 to 1.7, so one drop cannot lie in both.
    static Vector3 MouthAt(int column) { return Vector3(3, 0.5f + column, 0); }
    Engine::Transform* Held() const { return touch->transform(); }
    std::string Animation() const { return std::string(patient->CurrentAnimationName(0)); }

    Engine::SkeletonAnimation* patient = nullptr;
    MouthTool* tool = nullptr;
    Tovix::Module::Input::UserInput* touch = nullptr;
    std::vector<double> done;
};

TEST_F(MouthToolTest, EachToolIsHeldAtItsSizeEvenAtThePeakOfAPulseAndMissesToItsRestingSize) {
    struct Case {
        const char* name;
        Tool kind;
        int pati;
        const char* rest;
    } cases[] = {
        {"the capsule for the small patient", CAPSULE, 0, "game02_stomachache/idle"},
        {"the cup for the small patient", CUP, 0, "game02_stomachache/idle"},
        {"the capsule for tom", CAPSULE, 1, "game02_stomachache/idle_tom_syringe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // StepTo takes points on the clock, so each case needs a fresh start for the same times to
        // hold again.
        Restart();
        Make(c.kind, c.pati);
        EXPECT_TRUE(tool->hitPoints[c.pati]->activeSelf());
        // With two columns, 1 - pati is the other one: 0 gives 1 and 1 gives 0.
        EXPECT_FALSE(tool->hitPoints[1 - c.pati]->activeSelf()) << "only the mouth of the patient in play";
        StepTo(PULSE_PEAK_AT - FRAME);
        ASSERT_GT(Held()->localScale().x, 1.05f) << "pulsing";
        // The press is handled in the single frame stepped next, which is the peak of the pulse.
        // An exact held scale there shows that nothing of the pulse is left in it.
        HeadlessInput::PressWorld(Held()->position());
        StepFrames(1);
        EXPECT_FLOAT_EQ(Held()->localScale().x, c.kind.held);
        const std::string openMouth = "stomach_drug_" + patient->name() + "_openmouth";
        EXPECT_TRUE(Sound()->IsPlaying(openMouth));
        EXPECT_EQ(Animation(), "game02_stomachache/openmouth");
        EXPECT_EQ(StartsOf(c.kind.select).size(), 1u);
        // Dropped a hair beside the mouth.
        const Vector3 beside = MouthAt(c.pati) + Vector3(0.31f, 0, 0);
        HeadlessInput::MoveWorld(beside);
        HeadlessInput::ReleaseWorld(beside);
        // Move and release are queued input, so the test steps as many frames as the queue still
        // holds before it looks at the result.
        StepFrames(HeadlessInput::queuedFrames());
        EXPECT_FALSE(Sound()->IsPlaying(openMouth)) << "the open mouth's sound stops at the release";
        EXPECT_FLOAT_EQ(Held()->localScale().x, c.kind.rest);
        EXPECT_EQ(Animation(), c.rest);
        StepSeconds(1);
        EXPECT_NEAR(Held()->position().y, beside.y + 0.2f, 1e-3) << "bobbing where it lies";
        // Untouched, the tool was pulsing about 4.2 s after it became touchable, so six more
        // seconds leave time for a guide that was still running to show.
        StepSeconds(6);
        EXPECT_FLOAT_EQ(Held()->localScale().x, c.kind.rest) << "no guide after the first press";
        EXPECT_TRUE(done.empty());
        done.clear();
    }
}

TEST_F(MouthToolTest, TheCapsuleIsSwallowedAndEatenThenThePatientRestsAgain) {
    struct Case {
        const char* name;
        int pati;
        const char* rest;
    } cases[] = {
        {"the small patient", 0, "game02_stomachache/idle"},
        {"tom", 1, "game02_stomachache/idle_tom_syringe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        done.clear();
        Make(CAPSULE, c.pati);
        StepTo(TOUCHABLE_AT + 0.1);
        Drag(Held(), MouthAt(c.pati));
        // Read after the whole drag has been played, so hit is the moment of the drop and the
        // times below count from it.
        const double hit = Now();
        EXPECT_FALSE(touch->Interactable()) << "a capsule on its way takes no press";
        // The swallowing is pinned from both sides: one frame before 0.3 s the capsule is still
        // active, one frame after it is gone.
        StepTo(hit + 0.3 - FRAME);
        EXPECT_TRUE(Held()->gameObject()->activeSelf());
        StepTo(hit + 0.3 + FRAME);
        EXPECT_FALSE(Held()->gameObject()->activeSelf()) << "in the mouth";
        EXPECT_NEAR(Held()->localScale().x, Capsule::SWALLOWED_SCALE, 1e-3);
        EXPECT_TRUE(AtTimes(StartsOf(Capsule::SWALLOW_KEY), {hit}));
        EXPECT_EQ(StartsOf("stomach_drug_" + patient->name() + "_chewing").size(), 1u);
        EXPECT_EQ(Animation(), "game02_stomachache/eat");
        // Asked of the skeleton rather than written as a number, so the expected end follows the
        // animation's real length.
        const double eat = patient->GetAnimationDuration("game02_stomachache/eat");
        StepTo(hit + 0.3 + eat + 3 * FRAME);
        ASSERT_EQ(done.size(), 1u);
        // The callback comes after the swallowing and the eating together: an eat animation of 1 s
        // would put it at 1.3 s after the drop. The tolerance equals the three extra frames
        // stepped above.
        EXPECT_NEAR(done[0] - hit, 0.3 + eat, 3 * FRAME);
        EXPECT_EQ(Animation(), c.rest);
        EXPECT_FALSE(MissedASound());
    }
}

TEST_F(MouthToolTest, TheCupIsDrunkAtOnceWithASplashJustAboveTheMouthAMomentLater) {
    Make(CUP, 1);
    StepTo(TOUCHABLE_AT + 0.1);
    Drag(Held(), MouthAt(1));
    const double hit = Now();
    EXPECT_FALSE(Held()->gameObject()->activeSelf()) << "gone at once";
    EXPECT_EQ(Animation(), "game02_stomachache/drink");
    EXPECT_TRUE(AtTimes(StartsOf(Cup::WATER_KEY), {hit}));
    EXPECT_TRUE(AtTimes(StartsOf("stomach_water_tom_drink"), {hit}));
    // The delay as the clock counts it (the constant is a float).
    const double splash = 0.6;
    // No splash may show one frame before 0.6 s, and exactly one must be there two frames after
    // it.
    StepTo(hit + splash - FRAME);
    EXPECT_TRUE(EffectsOn(Cup::EFFECT).empty());
    StepTo(hit + splash + 2 * FRAME);
    // An assertion rather than an expectation, because the next line reads element 0 and needs the
    // test to stop on an empty list.
    ASSERT_EQ(EffectsOn(Cup::EFFECT).size(), 1u);
    EXPECT_NEAR(EffectsOn(Cup::EFFECT)[0].y, MouthAt(1).y + Cup::SPLASH_ABOVE, 1e-4);
    EXPECT_TRUE(done.empty()) << "the cup waits for the drinking, not for the splash";
    const double drink = patient->GetAnimationDuration("game02_stomachache/drink");
    StepTo(hit + drink + 3 * FRAME);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NEAR(done[0] - hit, drink, 3 * FRAME);
    // After drinking the patient ends in idle_2, not in the idle_tom_syringe that a missed drop
    // brings back.
    EXPECT_EQ(Animation(), "game02_stomachache/idle_2");
}

TEST_F(MouthToolTest, OnlyTheSmallPatientsMouthFollowsTheTool) {
    struct Case {
        const char* name;
        int pati;
        bool mouthFollows;
    } cases[] = {
        {"the small patient", 0, true},
        {"tom", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Make(CAPSULE, c.pati);
        Engine::Bone* mouth = patient->FindBone("mth_eye");
        Engine::Bone* eye = patient->FindBone("eye");
        ASSERT_TRUE(mouth && eye);
        // The rest positions are copied before any input, since following the tool changes x and y
        // on the bones themselves.
        const Vector3 mouthRest(mouth->x, mouth->y, 0);
        const Vector3 eyeRest(eye->x, eye->y, 0);
        StepTo(TOUCHABLE_AT + 0.1);
        HeadlessInput::PressWorld(Held()->position());
        // This point is far from both mouths, so the later release counts as a miss. No release is
        // queued yet, so the bones are read while the tool is still held.
        HeadlessInput::MoveWorld(Vector3(-4, 3, 0));
        StepFrames(HeadlessInput::queuedFrames());
        EXPECT_NE(Vector3(eye->x, eye->y, 0), eyeRest) << "the eyes follow";
        // For tom the bone must equal its rest position exactly, so the smallest movement fails
        // the case.
        EXPECT_EQ(Vector3(mouth->x, mouth->y, 0) != mouthRest, c.mouthFollows);
        HeadlessInput::ReleaseWorld(Vector3(-4, 3, 0));
        StepFrames(HeadlessInput::queuedFrames());
        EXPECT_EQ(Vector3(eye->x, eye->y, 0), eyeRest) << "and rest again at the release";
        EXPECT_EQ(Vector3(mouth->x, mouth->y, 0), mouthRest);
    }
}

}  // namespace
