// The virus cure's first stage as a child plays it in the cure's scene: the thermometer under the
// arm with the temperature gauge, then the nose swab in its close-up, to the test kit's stage.
#include "treatments/virus/VirusStage01.h"

#include <gtest/gtest.h>

#include "engine/platform/headless/HeadlessInput.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "stage/framework/StageManager.h"
#include "stage/tools/ObjectHand.h"
#include "treatments/virus/Thermometer.h"
#include "treatments/virus/VirusPopup.h"
#include "treatments/virus/VirusSceneTest.h"

namespace {

using Engine::Vector3;
using StageTesting::AtTimes;
using VirusTesting::FRAME;

// The digit at the end of a target's name is the patient column, so these paths serve tests with
// patient 0.
constexpr const char* TOOL = "VirusStage01/Thermometer/Carried/Tool";
constexpr const char* ARMPIT = "VirusStage01/Thermometer/Armpit0";
constexpr const char* SWAB = "VirusStage01/Swab/Carried/Swab";
constexpr const char* TIP = "VirusStage01/Swab/Carried/Swab/Tip";
constexpr const char* NOSE = "VirusStage01/Swab/Popup/Nose0/Target";
// Hand up at 1 s, one guide pulse: the tools take touches from 1.8 s on.
constexpr double TOUCHABLE = 2.0;

class VirusStage01Test : public VirusTesting::VirusSceneTest {
protected:
    // Reads column 0, so it suits only tests begun with patient 0.
    std::string PatientAnimation() {
        return std::string(Part<Engine::SkeletonAnimation>("VirusStage01/Patient0")->CurrentAnimationName(0));
    }
    // The swab pressed, and where the pointer must go to bring its tip onto `point`.
    Vector3 TakeSwab(const Vector3& point) {
        const Vector3 held = Where(SWAB);
        // The first press turns the swab, which moves its tip, so the offset below must be
        // measured after it.
        Press(held);
        // A tip at (-1, 0.5) from the swab means the pointer must go to the point plus (1, -0.5).
        return point - (Where(TIP) - Where(SWAB));
    }
};

TEST_F(VirusStage01Test, TheReadingTakesFourAndAHalfSecondsAndTheSwabStepComesTwoSecondsAfterIt) {
    Begin(1);
    StepTo(TOUCHABLE);
    // Read before the drag, because the target is switched off once the thermometer hits.
    const Vector3 armpit = Where(ARMPIT);
    Drag(Where(TOOL), armpit);
    // One drag must give one reading, even with a release still to come; the fatal check also
    // guards the [0] below.
    ASSERT_EQ(StartsOf(Thermometer::HIT_KEY).size(), 1u);
    const double hit = StartsOf(Thermometer::HIT_KEY)[0];
    EXPECT_EQ(PatientAnimation(), Thermometer::MEASURE_ANIMATION);
    EXPECT_EQ(Where(TOOL), armpit + Thermometer::IN_PLACE) << "the thermometer rests against the armpit";
    EXPECT_FALSE(Object(ARMPIT)->activeSelf());
    // Looked up once before the effect is due, so the cases can watch the same object go from
    // hidden to shown.
    Engine::GameObject* reading = At("EffectManager")->GetChild(Thermometer::EFFECT)->GetChild(0)->gameObject();
    struct Case {
        const char* name;
        double after;
        int effectShown;  // -1: over by then or not yet, either way
        size_t gaugeGone;
        const char* patient;
    } cases[] = {
        {"measuring", 2.9, 0, 0, Thermometer::MEASURE_ANIMATION},
        {"the reading's effect at 3 s", 3.05, 1, 0, Thermometer::MEASURE_ANIMATION},
        {"the gauge read at 4.5 s", 4.55, -1, 1, Thermometer::IDLE_ANIMATION},
    };
    // The cases stand in order of time, since each one steps the same running scene further.
    for (const Case& c : cases) {
        // The sample times lie 0.05 s past the 3 s and 4.5 s marks, so the event itself has
        // already happened.
        StepTo(hit + c.after);
        if (c.effectShown >= 0) {
            EXPECT_EQ(reading->activeSelf(), c.effectShown == 1) << c.name;
        }
        EXPECT_EQ(StartsOf(Thermometer::GAUGE_GONE_KEY).size(), c.gaugeGone) << c.name;
        EXPECT_EQ(PatientAnimation(), c.patient) << c.name;
    }
    EXPECT_TRUE(AtTimes(StartsOf(Thermometer::GAUGE_GONE_KEY), {hit + 4.5}));
    // The exit starts at 4.5 s, so by 7 s the thermometer has reached its end place.
    StepTo(hit + 7);
    EXPECT_NEAR(Where(TOOL).x, Thermometer::EXIT_X, 1e-3) << "out to the right";
    // The reading at 4.5 s plus DONE_AFTER of 2 s gives 6.5 s for the next step.
    EXPECT_TRUE(AtTimes({StepAt("Swab")}, {hit + 6.5}));
    // Narration starts in the frame after it is asked for.
    EXPECT_TRUE(AtTimes(StartsOf("narr_hospital_025_virus"), {2 * FRAME}));
}

TEST_F(VirusStage01Test, AThermometerDroppedBesideTheArmpitBobsThereAndTheHandGoesDownOnlyOnce) {
    Begin(1);
    StepTo(TOUCHABLE);
    // Far enough from the armpit that neither the way there nor the drop touches the target.
    const Vector3 beside = Where(ARMPIT) + Vector3(-2, 1.2f, 0);
    Drag(Where(TOOL), beside);
    EXPECT_TRUE(StartsOf(Thermometer::HIT_KEY).empty());
    EXPECT_FALSE(Object(ARMPIT)->activeSelf()) << "the target hides until the next press";
    EXPECT_FLOAT_EQ(At(TOOL)->localScale().x, 1);
    // Taken right after the drop as the base for the bob: one second later the tool should be 0.2
    // higher.
    const float dropped = Where(TOOL).y;
    StepSeconds(1);
    EXPECT_NEAR(Where(TOOL).y, dropped + 0.2f, 1e-3) << "it bobs where it lies";
    // Asks for the position again, because the bob has moved the tool since it was dropped.
    Press(Where(TOOL));
    EXPECT_TRUE(Object(ARMPIT)->activeSelf());
    EXPECT_FLOAT_EQ(At(TOOL)->localScale().x, 1.2f);
    Release(Where(TOOL));
    // Both presses sound, but the hand's disappearance is heard once, as only the first press
    // lowers it.
    EXPECT_EQ(StartsOf(Thermometer::SELECT_KEY).size(), 2u);
    EXPECT_EQ(StartsOf(ObjectHand::DISAPPEAR_KEY).size(), 1u);
}

TEST_F(VirusStage01Test, TheSwabIsJudgedByItsTipAndOnlyWhenLetGo) {
    struct Case {
        const char* name;
        // Where the tip goes on the way, and where it is let go; relative to the nose target.
        Vector3 over, lastTip;
        bool bySwabMiddle;
        bool hit;
    } cases[] = {
        {"tip let go on the nose", Vector3(0.5f, -0.5f, 0), Vector3::zero, false, true},
        {"the swab's middle on the nose, its tip beside", Vector3(0.5f, -0.5f, 0), Vector3::zero, true, false},
        {"the tip over the nose, let go beside it", Vector3::zero, Vector3(1.5f, -1.2f, 0), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a fresh scene. The framework has already run SetUp before the first case
        // and runs TearDown after the last, so the calls stay paired.
        TearDown();
        SetUp();
        Begin(1, 1);
        // The journal holds a real time for the step begun and -1 for the one skipped.
        EXPECT_GT(StepAt("Swab"), 0);
        EXPECT_LT(StepAt("Thermometer"), 0) << "the step to start at skips the thermometer";
        StepTo(TOUCHABLE);
        const Vector3 nose = Where(NOSE);
        const Vector3 pointer = TakeSwab(nose);
        using Engine::Headless::HeadlessInput;
        HeadlessInput::MoveWorld(pointer + c.over);
        // In the second case the pointer goes to the nose itself, which puts the swab's middle
        // there and its tip to the side. In the third the tip crosses the nose first and is let go
        // at (1.5, -1.2) from it.
        const Vector3 last = c.bySwabMiddle ? nose : pointer + c.lastTip;
        HeadlessInput::MoveWorld(last);
        HeadlessInput::ReleaseWorld(last);
        // Both moves and the release are queued before any frame runs, so they play as one
        // unbroken gesture.
        StepFrames(HeadlessInput::queuedFrames());
        EXPECT_EQ(StartsOf(VirusPopup::HIT_KEY).size(), c.hit ? 1u : 0u);
        // After a hit the swab no longer takes touches, so the checks for a second try apply to
        // misses only.
        if (c.hit) continue;
        EXPECT_TRUE(Object(NOSE)->activeSelf()) << "a miss leaves the nose target shown";
        EXPECT_FLOAT_EQ(At(SWAB)->localScale().x, 1);
        // Again: the select sound, but the swab keeps its turn and the hand stays down.
        Press(Where(SWAB));
        EXPECT_EQ(StartsOf(VirusPopup::SELECT_KEY).size(), 2u);
        // Angles read back between 0 and 360, so the turn of -75 appears as 285.
        EXPECT_NEAR(At(SWAB)->eulerAngles().z, 360 + VirusPopup::HELD_TURN, 1e-2);
        EXPECT_EQ(StartsOf(ObjectHand::DISAPPEAR_KEY).size(), 1u);
        // Lets go, so the pointer is not still down when the next case begins.
        Release(Where(SWAB));
    }
}

TEST_F(VirusStage01Test, FromTheSwabsHitToTheKitsStageTakeSixSecondsAndTheWhiteFade) {
    // Stage 1 at step 1 with doctor 1 and patient 1, which covers the second column of the
    // per-patient lists.
    Begin(1, 1, 1, 1);
    StepTo(TOUCHABLE);
    const Vector3 pointer = TakeSwab(Where("VirusStage01/Swab/Popup/Nose1/Target"));
    // The pointer already knows where the tip meets the nose, so the drag has no length: it goes
    // there and lets go.
    Drag(pointer, pointer, 1);
    ASSERT_EQ(StartsOf(VirusPopup::HIT_KEY).size(), 1u);
    const double hit = StartsOf(VirusPopup::HIT_KEY)[0];
    EXPECT_TRUE(Object("VirusStage01/Swab/Popup/Nose1/Mask")->activeSelf());
    EXPECT_TRUE(Object("VirusStage01/Swab/Popup/Face1")->activeSelf());
    EXPECT_FALSE(Object("VirusStage01/Swab/Popup/Face0")->activeSelf());
    // Runs past the whole sequence at once; the checks below use recorded start times or the final
    // state.
    StepTo(hit + 8);
    EXPECT_TRUE(AtTimes(StartsOf("virus_swap_tom_nosecheck"), {hit + 0.5 + 0.35}));
    // 0.5 s into the nose, 2 s of sampling and 1 s out put the cork at 3.5 s.
    EXPECT_TRUE(AtTimes(StartsOf(VirusPopup::CORK_KEY), {hit + 0.5 + 2 + 1}));
    EXPECT_TRUE(Object("VirusStage01/Swab/Popup/Nose1/Goal")) << "the swab was drawn there";
    EXPECT_FALSE(Object(SWAB)->activeSelf()) << "corked in the kit";
    EXPECT_TRUE(Object("VirusStage01/Swab/Carried/Swab/Used")->activeSelf());
    EXPECT_NEAR(At("VirusStage01/Swab/Popup/Kit")->eulerAngles().z, VirusPopup::KIT_TURN, 1e-2);
    // The cork at 3.5 s plus DONE_AFTER_CORK of 2.5 s makes 6 s, and the stage is entered once the
    // fade-in has passed as well.
    EXPECT_TRUE(AtTimes({StageAt(2)}, {hit + 6 + StageManager::FADE_IN}));
    EXPECT_TRUE(AtTimes(StartsOf("narr_hospital_036_virus"), {2 * FRAME})) << "doctor 1's line";
}

}  // namespace
