// The cure's stages that hold steps, played on the headless clock: the groaning patient who
// takes no touch, the examination's five steps and the medicine's two in their order, each
// started in its own form on a freshly set-up patient, and the arm band put on each stage's own
// patient again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "stage/common/Common.h"
#include "stage/framework/StageManager.h"
#include "treatments/stomachache/Band.h"
#include "treatments/stomachache/Cup.h"
#include "treatments/stomachache/HandTouch.h"
#include "treatments/stomachache/HeatPack.h"
#include "treatments/stomachache/StomachacheStage01.h"
#include "treatments/stomachache/StomachacheStage02.h"
#include "treatments/stomachache/StomachacheStage03.h"
#include "treatments/stomachache/StomachacheStage05.h"
#include "treatments/stomachache/StomachacheTest.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using StageTesting::FRAME;

// How a step was started, and what the patient's eye rest read then.
struct Start {
    std::string step;
    std::string form;  // "index" or "patient"
    // Empty for the index form, which is given no patient.
    std::string patient;
    // A copy of the shared eye position at the moment of the start, so later changes do not alter
    // the record.
    Vector3 eyeRest;
};

// Steps that note how they were started and call back half a second later, standing in for the
// tools at every position of a holder (some positions must carry a named class).
template <class Tool>
class Noting : public Tool {
public:
    // Every instantiation has its own pointer: setting Noting<Band>::starts leaves
    // Noting<HandTouch>::starts null. A test must set it for each tool type it adds before the
    // stage starts a step, since Note uses it unchecked.
    static inline std::vector<Start>* starts = nullptr;
    using Tool::Init;
    // Both forms are overridden so that the record shows which one the holder chose; the index
    // itself is not kept.
    void Init(int32_t, Engine::Action<> done) override { Note("index", nullptr, std::move(done)); }
    void Init(Engine::SkeletonAnimation* pati, Engine::Action<> done) override {
        Note("patient", pati, std::move(done));
    }

private:
    void Note(const char* form, Engine::SkeletonAnimation* pati, Engine::Action<> done) {
        // The note is made at once and only the callback waits, so a test sees a step in the list
        // from its first moment. Half a second later `done` lets the holder go on.
        starts->push_back({this->name(), form, pati ? pati->name() : "", Common::eyeLocalPos});
        Common::DelayCallback(0.5f, std::move(done));
    }
};

class StomachacheStagesTest : public StomachacheTesting::StomachacheTest {
protected:
    // A holder's scene objects: a background per doctor and both patients under the stage.
    template <class Holder>
    Holder* MakeHolder(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        // Inactive while it is being filled, so the stage does not run with half its references.
        go->SetActive(false);
        auto* holder = go->AddComponent<Holder>();
        for (int doc = 0; doc < 2; ++doc) {
            GameObject* room = GameObject::Create("Room" + std::to_string(doc), go->transform());
            // Rooms and patients all start hidden, so whichever is active later was shown by the
            // stage.
            room->SetActive(false);
            holder->backgrounds.emplace_back(room->transform());
        }
        for (int column = 0; column < 2; ++column) {
            Engine::SkeletonAnimation* sk = MakeFigure(column, Vector3(3, -2, 0));
            // The figure is made at the top level and moved under the stage with its world
            // position kept.
            sk->transform()->SetParent(go->transform(), true);
            sk->gameObject()->SetActive(false);
            holder->patients.emplace_back(sk->transform());
        }
        return holder;
    }
    template <class Tool>
    GameObject* AddStep(std::vector<Engine::Ref<Engine::Transform>>& objects, const std::string& name,
                        Engine::Transform* parent) {
        // The step joins the end of `objects`, so the order of the calls is the order of the
        // steps. Its name is what Note writes down and what the tests compare.
        GameObject* step = GameObject::Create(name, parent);
        step->AddComponent<Noting<Tool>>();
        objects.emplace_back(step->transform());
        return step;
    }
    // Gives the first visible patient, or null if the stage showed none.
    static Engine::SkeletonAnimation* Shown(const std::vector<Engine::Ref<Engine::Transform>>& patients) {
        for (const auto& p : patients)
            if (p->gameObject()->activeSelf()) return p->gameObject()->GetComponent<Engine::SkeletonAnimation>();
        return nullptr;
    }
    // A slot counts as dressed when it holds the attachment that bears its own name. A missing
    // patient, a missing slot and an empty slot all give false.
    static bool Dressed(Engine::SkeletonAnimation* sk, const std::string& slot) {
        const Engine::Slot* s = sk ? sk->FindSlot(slot) : nullptr;
        return s && s->attachment && s->attachment->name == slot;
    }

    // The Noting types keep a static pointer to this list, which ends with the fixture, so every
    // test that adds steps has to set the pointers anew.
    std::vector<Start> starts;
};

// Runs one case per doctor and patient, each with its own groan, and measures all times from the
// moment the stage was entered.
TEST_F(StomachacheStagesTest, TheGroaningPatientTakesNoTouchAndTheExaminationFollowsTwoSecondsLater) {
    struct Case {
        const char* name;
        int doc;
        int pati;
        const char* patient;
        const char* sick;
    } cases[] = {
        {"lala_small with the first doctor", 0, 0, "lala_small", "stomach_stethoscope_lala_small_sick"},
        {"tom with the second doctor", 1, 1, "tom", "stomach_stethoscope_tom_sick"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(c.doc, c.pati);
        auto* stage = MakeHolder<StomachacheStage01>("StomachacheStage01");
        MakeManager(stage->gameObject(), 1);
        StepFrames(1);
        const double begun = EnteredAt(1);
        ASSERT_GE(begun, 0);
        Engine::SkeletonAnimation* patient = Shown(stage->patients);
        ASSERT_NE(patient, nullptr);
        EXPECT_EQ(patient->name(), c.patient);
        EXPECT_EQ(patient->CurrentAnimationName(0), "game02_stomachache/idle");
        EXPECT_TRUE(stage->backgrounds[c.doc]->gameObject()->activeSelf());
        EXPECT_FALSE(stage->backgrounds[1 - c.doc]->gameObject()->activeSelf());
        // A child taps the patient all along: nothing listens.
        for (double t = 0.3; t < 2.5; t += 0.4) {
            StepTo(begun + t);
            Tap(patient->transform());
        }
        StepTo(begun + 3.5);
        // The groan must have started once, in the very moment of entering, and not again for any
        // tap.
        EXPECT_TRUE(StageTesting::AtTimes(StartsOf(c.sick), {begun}));
        ASSERT_GE(EnteredAt(2), 0);
        EXPECT_NEAR(EnteredAt(2) - begun, StomachacheStage01::GROAN_TIME + StageManager::FADE_IN, 2 * FRAME);
        EXPECT_FALSE(MissedASound());
    }
}

// Follows the examination step by step: who was started, in which form, with which patient, and
// whether the eye position was read afresh.
TEST_F(StomachacheStagesTest, TheExaminationRunsItsStepsInTheirFormsOnAPatientSetUpAgainEachTime) {
    struct Case {
        const char* name;
        int testStage;
        // The eyeRest values here stay at their defaults and are not compared; the loop checks
        // against the bone itself.
        std::vector<Start> want;
    } cases[] = {
        {"from the stethoscope",
         0,
         {{"Stethoscope", "index", "", {}},
          {"HandTouch", "patient", "lala_small", {}},
          {"Alcohol", "index", "", {}},
          {"Syringe", "patient", "lala_small", {}},
          {"Band", "patient", "lala_small", {}}}},
        {"a test of the injection starts there and goes on in order",
         3,
         {{"Syringe", "patient", "lala_small", {}}, {"Band", "patient", "lala_small", {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        starts.clear();
        auto* stage = MakeHolder<StomachacheStage02>("StomachacheStage02");
        // 3 is the position of the syringe in `objects`, so the three steps before it must leave
        // no note.
        stage->testStage = c.testStage;
        Noting<BaseLifeCycle>::starts = &starts;
        Noting<HandTouch>::starts = &starts;
        Noting<Band>::starts = &starts;
        // HandTouch and Band are added as their own classes, and the others as plain BaseLifeCycle
        // steps; that the syringe still gets the patient form shows that the form does not depend
        // on the added class.
        AddStep<BaseLifeCycle>(stage->objects, "Stethoscope", stage->transform());
        AddStep<HandTouch>(stage->objects, "HandTouch", stage->transform());
        AddStep<BaseLifeCycle>(stage->objects, "Alcohol", stage->transform());
        AddStep<BaseLifeCycle>(stage->objects, "Syringe", stage->transform());
        AddStep<Band>(stage->objects, "Band", stage->transform());
        MakeManager(stage->gameObject(), 2);
        StepFrames(1);
        // The eye rests elsewhere before each step: the holder reads it again every time.
        Engine::Bone* eye = Common::FindEye(Shown(stage->patients));
        ASSERT_NE(eye, nullptr);
        for (size_t i = 0; i < c.want.size(); ++i) {
            // Exactly one new note per round: a step started too early or twice stops the test
            // here.
            ASSERT_EQ(starts.size(), i + 1);
            EXPECT_EQ(starts[i].step, c.want[i].step);
            EXPECT_EQ(starts[i].form, c.want[i].form);
            EXPECT_EQ(starts[i].patient, c.want[i].patient);
            // Compares with the value the previous round left on the bone. After the first step y
            // is set to 0.1, so the second must record 0.1; a position read once and kept would
            // still hold the old one. The bone may be moved only after this check.
            EXPECT_FLOAT_EQ(starts[i].eyeRest.y, eye->y) << starts[i].step;
            const Vector3 shown(0, 0.1f * static_cast<float>(i + 1), 0);
            eye->y = shown.y;
            for (int k = 0; k < 5; ++k)
                EXPECT_EQ(stage->objects[k]->gameObject()->activeSelf(), stage->objects[k]->name() == c.want[i].step);
            // As long as the delay in Note, so the next step has just started when the next round
            // begins.
            StepSeconds(0.5);
        }
        EXPECT_LT(EnteredAt(3), 0) << "not before the band's fade";
        StepSeconds(1);
        // The fade starts when the band calls back. One second later stage 3 was entered 1 -
        // FADE_IN seconds ago, which is the negative difference expected here.
        EXPECT_NEAR(EnteredAt(3) - Now(), -(1 - StageManager::FADE_IN), 3 * FRAME);
    }
}

// The patient of each stage is a separate figure, so a band put on in an earlier stage does not
// carry over and each stage must dress its own.
TEST_F(StomachacheStagesTest, EachLaterStagePutsTheArmBandOnItsOwnPatientAgain) {
    struct Case {
        const char* name;
        int stage;
        int pati;
        const char* slot;
        const char* bare;  // a band slot the patient also has, which stays empty
        int next;
    } cases[] = {
        {"the small patient carries it lower while taking her medicine", 3, 0, "small_arm_band_lala_small",
         "arm_band_lala_small", 4},
        {"tom carries it on his arm while taking his medicine", 3, 1, "arm_band_tom", "", 4},
        {"the small patient on the heat pack's stage", 5, 0, "arm_band_lala_small", "small_arm_band_lala_small", 6},
        {"tom on the heat pack's stage", 5, 1, "arm_band_tom", "", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(0, c.pati);
        starts.clear();
        Noting<BaseLifeCycle>::starts = &starts;
        Noting<Cup>::starts = &starts;
        Noting<HeatPack>::starts = &starts;
        StomachacheHolder* stage = nullptr;
        if (c.stage == 3) {
            stage = MakeHolder<StomachacheStage03>("StomachacheStage03");
            AddStep<BaseLifeCycle>(stage->objects, "Capsule", stage->transform());
            AddStep<Cup>(stage->objects, "Cup", stage->transform());
        } else {
            stage = MakeHolder<StomachacheStage05>("StomachacheStage05");
            AddStep<HeatPack>(stage->objects, "HeatPack", stage->transform());
        }
        MakeManager(stage->gameObject(), c.stage);
        StepFrames(1);
        Engine::SkeletonAnimation* patient = Shown(stage->patients);
        EXPECT_TRUE(Dressed(patient, c.slot));
        if (*c.bare) {
            EXPECT_FALSE(Dressed(patient, c.bare));
        }
        // Enough for the longest case: two steps of half a second each and then the fade.
        StepSeconds(2);
        EXPECT_EQ(starts.size(), c.stage == 3 ? 2u : 1u);
        // Even the capsule, a plain BaseLifeCycle step, must be started with the patient.
        for (const Start& s : starts) EXPECT_EQ(s.form, "patient") << s.step;
        EXPECT_GE(EnteredAt(c.next), 0) << "the stage names its successor";
    }
}

}  // namespace
