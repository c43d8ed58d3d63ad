// The generic holder entered by the stage manager: its set-up per doctor and patient, its steps
// in turn, and the fade to the stage after it.
#include "stage/tools/BaseStage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "stage/common/Common.h"
#include "stage/framework/StageManager.h"
#include "stage/framework/StageRoad.h"
#include "stage/tools/PropsTest.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using StageTesting::AtTimes;

// One start of a step: the names of the step and of the patient it was given, and the audio
// clock's time.
struct StepStart {
    std::string step;
    std::string patient;
    double at;
};

// Keeps the callback it was started with, for the test to finish the step.
class WaitingStep : public BaseLifeCycle {
public:
    using BaseLifeCycle::Init;
    // Static, so all the steps write to one list and the order between them is kept. It outlives a
    // test, which is why Build clears it.
    static inline std::vector<StepStart> starts;
    Engine::Action<> finish;
    void Init(Engine::SkeletonAnimation* pati, Engine::Action<> callback) override {
        // A null patient is noted as an empty name, so a step started without one fails the name
        // check instead of crashing.
        starts.push_back({name(), pati ? pati->name() : "", Engine::AudioSettings::dspTime()});
        finish = std::move(callback);
    }
};

// Notes the time of each entry and ignores its callback.
class EnteredStage : public BaseLifeCycle {
public:
    using BaseLifeCycle::Init;
    std::vector<double> entered;
    void Init(int32_t, Engine::Action<>) override { entered.push_back(Engine::AudioSettings::dspTime()); }
};

// Each test calls Build itself, because the number of steps and the test stage differ, and because
// the doctor, the patient or a listener has to be in place before the holder starts.
class BaseStageTest : public StageTesting::PropsTest {
protected:
    // A manager over the holder (stage 0) and a stage after it; the holder has `steps` steps, two
    // patients and a background per doctor.
    void Build(int steps, int testStage = 0) {
        WaitingStep::starts.clear();
        GameObject* managerObject = GameObject::Create("StageManager");
        // Kept inactive until the stage list is complete; activating it is the last thing Build
        // does.
        managerObject->SetActive(false);
        manager = managerObject->AddComponent<StageManager>();
        GameObject* holderObject = GameObject::Create("Stage01");
        holder = holderObject->AddComponent<BaseStage>();
        holder->hand = MakeHand();
        holder->stageIndex = 0;
        holder->testStage = testStage;
        // Two of each, so that a set-up which shows the wrong index, or both, can be told from the
        // right one.
        for (int i = 0; i < 2; ++i) {
            Engine::SkeletonAnimation* p = MakePatient(Vector3(3, 0, 0));
            p->gameObject()->SetName("Patient" + std::to_string(i));
            p->transform()->SetParent(holderObject->transform());
            holder->patients.emplace_back(p->transform());
            holder->backgrounds.emplace_back(
                GameObject::Create("Room" + std::to_string(i), holderObject->transform())->transform());
        }
        for (int i = 0; i < steps; ++i) {
            GameObject* s = GameObject::Create("Step" + std::to_string(i), holderObject->transform());
            stepsMade.push_back(s->AddComponent<WaitingStep>());
            holder->objects.emplace_back(s->transform());
        }
        next = GameObject::Create("Stage02")->AddComponent<EnteredStage>();
        // The order matters: the holder is at index 0, matching its `stageIndex`, so its request
        // for `stageIndex` + 1 lands on `next` at index 1.
        manager->stages = {Engine::Ref<GameObject>(holderObject), Engine::Ref<GameObject>(next->gameObject())};
        // The holder is not the last stage of the list, which would be the ending.
        manager->stages.emplace_back(GameObject::Create("Ending"));
        manager->stages.back()->AddComponent<EnteredStage>();
        managerObject->SetActive(true);
    }
    // The names of the active step objects, in list order. Comparing the whole list with one name
    // also proves that the other steps are hidden.
    std::vector<std::string> ShownSteps() const {
        std::vector<std::string> shown;
        for (auto& o : holder->objects)
            if (o->gameObject()->activeSelf()) shown.push_back(o->name());
        return shown;
    }

    StageManager* manager = nullptr;
    BaseStage* holder = nullptr;
    EnteredStage* next = nullptr;
    // In step order, so `stepsMade[i]` finishes the step at `objects[i]`.
    std::vector<WaitingStep*> stepsMade;
};

TEST_F(BaseStageTest, ThreeStepsRunInTurnAndTheLastOneFadesToTheNextStage) {
    // Index 1 for both, so that code which always took the first entry would fail the checks
    // below.
    Common::docIndex = 1;
    Common::patiIndex = 1;
    Build(3);
    StepFrames(1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        // Exactly i + 1 starts: one for each step so far and none repeated. It is an ASSERT
        // because the next lines read `starts[i]`.
        ASSERT_EQ(WaitingStep::starts.size(), static_cast<size_t>(i + 1));
        EXPECT_EQ(WaitingStep::starts[i].step, "Step" + std::to_string(i));
        EXPECT_EQ(WaitingStep::starts[i].patient, "Patient1") << "started on the chosen patient";
        EXPECT_EQ(ShownSteps(), std::vector<std::string>{"Step" + std::to_string(i)});
        // The set-up runs again for every step.
        EXPECT_TRUE(holder->patients[1]->gameObject()->activeSelf());
        EXPECT_FALSE(holder->patients[0]->gameObject()->activeSelf());
        EXPECT_TRUE(holder->backgrounds[1]->gameObject()->activeSelf());
        EXPECT_FALSE(holder->backgrounds[0]->gameObject()->activeSelf());
        EXPECT_TRUE(holder->hand->hands[1]->activeSelf());
        EXPECT_FALSE(holder->hand->hands[0]->activeSelf());
        // Waiting half a second shows that time alone does not enter the next stage.
        StepTo(Now() + 0.5);
        EXPECT_TRUE(next->entered.empty());
        // No frame is stepped between this call and the checks of the next pass, so the following
        // step must start within the callback itself.
        stepsMade[i]->finish.Invoke();
    }
    // Taken right after the last step has finished, as the fade is timed from that moment.
    const double last = Now();
    StepTo(last + 1);
    // The next stage is entered once, when the fade-in ends, and not at the moment the last step
    // finishes.
    EXPECT_TRUE(AtTimes(next->entered, {last + StageManager::FADE_IN}));
    EXPECT_FALSE(holder->gameObject()->activeSelf());
    EXPECT_EQ(manager->stage, 1);
}

TEST_F(BaseStageTest, ATestStageStartsAtThatStepAndTheEarlierOnesNeverRun) {
    // Three steps with a test stage of 2 start at the last one, so a single finish is enough to
    // leave the holder.
    Build(3, 2);
    StepFrames(1);
    ASSERT_EQ(WaitingStep::starts.size(), 1u);
    EXPECT_EQ(WaitingStep::starts[0].step, "Step2");
    EXPECT_EQ(ShownSteps(), std::vector<std::string>{"Step2"});
    stepsMade[2]->finish.Invoke();
    StepTo(Now() + 1);
    EXPECT_EQ(next->entered.size(), 1u);
    // Still one start after the stage has changed, so the holder did not go back to steps 0 and 1.
    EXPECT_EQ(WaitingStep::starts.size(), 1u);
}

TEST_F(BaseStageTest, EachStepIsAnnouncedWithItsNumberAndObject) {
    std::vector<std::string> announced;
    // Number and name are joined into one string, so a single comparison checks both and the order
    // of the calls.
    StageRoad::stepBegun().AddListener(Engine::Action<int32_t, std::string>::Unowned(
        [&](int32_t step, const std::string& object) { announced.push_back(std::to_string(step) + " " + object); }));
    // Built only after the listener is added, or the announcement of step 0 could be missed.
    Build(2);
    StepFrames(1);
    stepsMade[0]->finish.Invoke();
    EXPECT_EQ(announced, (std::vector<std::string>{"0 Step0", "1 Step1"}));
}

}  // namespace
