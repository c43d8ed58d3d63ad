// Cold stage 1 played by a child's touches: the tissue, the used tissue and the thermometer.
#include "treatments/cold/ColdStage01.h"

#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Image.h"
#include "stage/tools/SpriteAni.h"
#include "treatments/cold/ColdStage01Gauge.h"
#include "treatments/cold/ColdWardTest.h"

namespace {

using ColdTesting::ColdWardTest;
using ColdTesting::Touchable;
using Engine::GameObject;
using Engine::Vector3;
using StageTesting::AtTimes;

// Scene paths for Object, Shown and Where; they have to follow the hierarchy of the stage's scene.
constexpr const char* TISSUE = "Stage01/Hand/TissueBox/cure_tissue";
constexpr const char* USED = "Stage01/cure_tissue_dirty";
constexpr const char* THERMOMETER = "Stage01/Hand/Thermometer";
constexpr const char* NOSE = "Stage01/Targets/Nose/NoseSpot";
constexpr const char* BIN = "Stage01/Targets/Bin/BinSpot";

// The helpers play the earlier steps for the tests that start later. Their ASSERT lines leave only
// the helper, not the calling test, so after a failure there the test runs on and may report
// further errors.
class ColdStage01Test : public ColdWardTest {
protected:
    // The tissue wiped over the nose; the used tissue shown and the basket in.
    void WipeNose(GameObject* tissue) {
        ASSERT_TRUE(WaitTouchable(tissue));
        Drag(tissue, Path(tissue, Where(NOSE)));
        ASSERT_TRUE(StepUntil([] { return Touchable(Object(USED)) && Shown(USED); }, 3, "the used tissue"));
        StepTo(Now() + 1.1);  // the basket slides in
    }
    // The used tissue into the basket, until the thermometer's step begins.
    void ThrowTissue() {
        GameObject* used = Object(USED);
        Drag(used, Path(used, Where(BIN)));
        // The first entry of `steps` is the tissue's step, so this holds only after a fresh Start
        // and one throw.
        ASSERT_TRUE(StepUntil([this] { return steps.size() == 2; }, 4, "the thermometer's step"));
    }
    GameObject* Armpit() const { return Object("Stage01/Targets/Armpits/" + PatientName()); }
    // A missing slot also reads as "off", so a test should see "on" before the wipe for the later
    // "off" to mean anything. Text instead of a bool makes a failed comparison readable.
    const char* RunnyNose() const {
        const Engine::Slot* slot = Patient("Stage01")->FindSlot(ColdStage01::RUNNY_NOSE);
        return slot && slot->attachment ? "on" : "off";
    }
};

// Played for both patients, because the sound keys are built from the patient's name. Times are
// measured from the start of the nose blow.
TEST_F(ColdStage01Test, TheTissueWipesTheRunnyNoseAndTheUsedTissueGoesIntoTheBasket) {
    for (int pati : {0, 1}) {
        SCOPED_TRACE(pati);
        Start(1, 0, pati);
        GameObject* tissue = Object(TISSUE);
        EXPECT_STREQ(RunnyNose(), "on");
        EXPECT_EQ(Animation("Stage01"), "game01_cold/idle");
        // Pressed before its first pulse is over, the tissue does not answer.
        StepTo(startedAt + 1.2);
        Tap(tissue);
        // At 1.2 s the hand has been up for 0.2 s and the 0.8 s pulse still runs, so the tap must
        // leave no select sound.
        EXPECT_TRUE(StartsOf("cold_tissue_select").empty());

        ASSERT_TRUE(WaitTouchable(tissue));
        const double touchable = Now();
        EXPECT_NEAR(touchable - startedAt, 1.8, 0.02) << "the hand's 1 s and the 0.8 s pulse";
        Drag(tissue, Path(tissue, Where(NOSE)));
        // Asserted, not just expected, because front() on an empty list in the next line would be
        // undefined.
        ASSERT_EQ(StartsOf("cold_" + PatientName() + "_nose_blow").size(), 1u);
        const double wiped = StartsOf("cold_" + PatientName() + "_nose_blow").front();
        EXPECT_FALSE(tissue->activeSelf()) << "the wipe takes it out of the child's hand";
        EXPECT_STREQ(RunnyNose(), "off");
        EXPECT_EQ(Animation("Stage01"), "game01_cold/nose");
        // The blow's "nose" event, 0.6 s into the animation, puffs at the nose.
        StepTo(wiped + 0.55);
        // The looks at 0.55 s and 0.65 s close in on the event at 0.6 s from both sides.
        EXPECT_FALSE(EffectPlaying(2));
        StepTo(wiped + 0.65);
        EXPECT_TRUE(EffectPlaying(2));
        ASSERT_TRUE(StepUntil([] { return Shown(USED); }, 2, "the used tissue"));
        EXPECT_NEAR(Now() - wiped, 1.2, 0.05) << "once the blow is over";
        EXPECT_EQ(Animation("Stage01"), "game01_cold/idle");
        StepTo(Now() + 1.1);
        EXPECT_TRUE(Shown(THERMOMETER)) << "the thermometer waits in the lowered hand";
        EXPECT_FALSE(Shown("Stage01/Hand/TissueBox"));

        GameObject* used = Object(USED);
        EXPECT_NEAR(used->GetComponent<Engine::SpriteRenderer>()->color.a, 1, 1e-3);
        Drag(used, Path(used, Where(BIN)));
        EXPECT_FALSE(Touchable(used)) << "out of the child's hand while it flies";
        // Caught again as its flight begins and dropped into the basket once more, it is not thrown twice.
        Drag(used, Path(used, Where(BIN), 1));
        ASSERT_TRUE(StepUntil([this] { return steps.size() == 2; }, 4, "the thermometer's step"));
        // Time for a second throw to show itself, if the repeated drop had started one.
        StepTo(Now() + 2);
        EXPECT_EQ(StartsOf("cold_tissue_throw").size(), 1u);
        EXPECT_EQ(steps.size(), 2u) << "the thermometer's step begins once";
        EXPECT_FALSE(used->activeSelf());
        // The select sound is listed twice because the tissue and the used tissue share it.
        EXPECT_TRUE(
            SoundsInOrder({"cold_tissuecase_appear", "cold_tissue_select", "cold_" + PatientName() + "_nose_blow",
                           "cold_tissuecase_disappear", "cold_tissue_used", "nose_tissue_appear", "cold_tissue_select",
                           "cold_tissue_throw", "nose_trash_disappear", "cold_tissuecase_appear"}));
        // Landed 0.5 s after the drop, the basket leaves 0.8 s later and is out 1 s after that.
        EXPECT_NEAR(steps[1].at - StartsOf("cold_tissue_throw").back(), 2.3, 0.05);
    }
}

// Each case starts the stage afresh and plays up to its phase, misses once and then drops the same
// tool on its target. The second drag must do the tool's work without repeating what belongs to
// the first press.
TEST_F(ColdStage01Test, ADropThatMissesLeavesTheToolBobbingWhereItLiesToBeTakenAgain) {
    struct Case {
        const char* name;
        int phase;  // 0 the tissue, 1 the used tissue, 2 the thermometer
    } cases[] = {
        {"tissue beside the nose", 0}, {"used tissue beside the basket", 1}, {"thermometer beside the arm", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(1);
        GameObject* tissue = Object(TISSUE);
        GameObject* thermometer = Object(THERMOMETER);
        if (c.phase > 0) WipeNose(tissue);
        if (c.phase > 1) ThrowTissue();
        GameObject* tool = c.phase == 0 ? tissue : c.phase == 1 ? Object(USED) : thermometer;
        ASSERT_TRUE(WaitTouchable(tool));
        // A spot away from the nose, the basket and the arm, so that none of the three tools finds
        // its target there.
        const Vector3 aside(-4.5f, 1.5f, 0);
        Drag(tool, Path(tool, aside));
        const double dropped = Now();
        // A held tool is drawn at another scale, and letting go has to bring it back to 1.
        EXPECT_NEAR(tool->transform()->localScale().x, 1, 1e-4);
        StepTo(dropped + 0.5);
        EXPECT_GT(tool->transform()->position().y, aside.y + 0.05f) << "it bobs up from where it was dropped";
        EXPECT_NEAR(tool->transform()->position().x, aside.x, 0.05f);
        if (c.phase == 2) {
            EXPECT_FALSE(Shown("Stage01/Targets/Armpits")) << "every target hides until the next press";
            // The thermometer's second child carries this sprite, and after a miss its renderer
            // has to be off.
            const auto* held =
                thermometer->transform()->GetChild(1)->gameObject()->GetComponent<Engine::SpriteRenderer>();
            EXPECT_FALSE(held->enabled());
        }
        StepTo(dropped + 1.5);
        // Counted after the first press has had its effect, so the comparison below sees only what
        // the second press adds.
        const int handDowns = static_cast<int>(StartsOf("cold_tissuecase_disappear").size());

        // Taken again, it still does its work; the box squashes and the hand lowers only once.
        const Vector3 target = c.phase == 0   ? Where(NOSE)
                               : c.phase == 1 ? Where(BIN)
                                              : Armpit()->transform()->position();
        const size_t selects = StartsOf("cold_tissue_select").size();
        // The target was worked out before this press, for the thermometer while its group was
        // still hidden, so the lookup must also find inactive objects.
        Drag(tool, Path(tool, target));
        EXPECT_EQ(StartsOf("cold_tissue_select").size(), selects + 1);
        StepTo(Now() + 1.5);
        EXPECT_EQ(static_cast<int>(StartsOf("cold_tissuecase_disappear").size()), handDowns)
            << "the hand does not go down a second time";
        if (c.phase == 0) {
            EXPECT_STREQ(RunnyNose(), "off");
        } else if (c.phase == 1) {
            // A throw takes about 2.3 s to reach the next step, which 4 s covers.
            EXPECT_TRUE(StepUntil([this] { return steps.size() == 2; }, 4, "the thermometer's step"));
        } else {
            EXPECT_TRUE(Shown("Stage01/ThermometerInPlace"));
        }
    }
}

// All times count from `hit`, the start of the sound that marks the thermometer in place. The
// column is up after 3 s, the panel leaves at 4.5 s and the request follows 2 s later, at 6.5 s.
TEST_F(ColdStage01Test, TheReadingTakesSixAndAHalfSecondsFromTheThermometerInPlaceToTheRequestForStageTwo) {
    // The doctor changes the narration key: 25 + doc gives narr_hospital_026_cold for 1 and
    // narr_hospital_025_cold for 0.
    for (int doc : {1, 0}) {
        SCOPED_TRACE(doc);
        Start(1, doc, 1);
        WipeNose(Object(TISSUE));
        ThrowTissue();
        GameObject* thermometer = Object(THERMOMETER);
        ASSERT_TRUE(WaitTouchable(thermometer));
        auto* flipBook = thermometer->transform()->GetChild(0)->gameObject()->GetComponent<SpriteAni>();
        EXPECT_FALSE(flipBook->enabled());
        Drag(thermometer, Path(thermometer, Armpit()->transform()->position()));
        // One start is expected in each round of the loop, so Start has to begin with an empty
        // sound record.
        ASSERT_EQ(StartsOf("cold_temperature").size(), 1u);
        const double hit = StartsOf("cold_temperature").front();
        EXPECT_TRUE(flipBook->enabled()) << "its flip-book runs from the first press";
        EXPECT_FALSE(thermometer->activeSelf());
        EXPECT_FALSE(Armpit()->activeSelf());
        EXPECT_TRUE(Shown("Stage01/ThermometerInPlace"));
        EXPECT_EQ(Animation("Stage01"), "game01_cold/closeeyes");
        // Later touches find nothing held.
        Tap(Object("Stage01/ThermometerInPlace"));
        StepTo(hit + 2.95);
        // The effect belongs to the end of the 3 s rise, so it is looked for just before and just
        // after.
        EXPECT_FALSE(EffectPlaying(4));
        StepTo(hit + 3.05);
        EXPECT_TRUE(EffectPlaying(4)) << "the reading is taken";
        // The first entry is stage 1 itself. Stage 2 is due at 6.5 + 0.8 = 7.3 s after the hit,
        // about 4.3 s from here, well within the limit.
        ASSERT_TRUE(StepUntil([this] { return entered.size() == 2; }, 10, "stage 2"));
        EXPECT_EQ(entered[1].stage, 2);
        // The request starts the white fade, at whose white moment (0.8 s) the stage is entered.
        EXPECT_NEAR(entered[1].at - 0.8 - hit, 6.5, 0.03);
        EXPECT_TRUE(AtTimes(StartsOf("cold_temperature_guage_disappear"), {hit + 4.5}));
        EXPECT_TRUE(
            SoundsInOrder({"narr_hospital_0" + std::to_string(25 + doc) + "_cold", "cold_temperature",
                           "cold_temperature_up", "cold_temperature_result", "cold_temperature_guage_disappear"}));
        // The panel has left by now, but its result icon stays switched on until someone calls
        // SetIcon(false).
        const auto* icon = Object("Stage01/GaugeCanvas/Left/TemperatureGauge/Icon")->GetComponent<Engine::Image>();
        EXPECT_TRUE(icon->gameObject()->activeSelf());
    }
}

}  // namespace
