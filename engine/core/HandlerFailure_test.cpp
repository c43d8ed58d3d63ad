// A handler that throws is caught where the engine called it: one error naming the component,
// its object and the handler, the rest of the frame runs, and the component goes on living.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/Recorder.h"

namespace Engine {
namespace {

using Testing::Journal;
using Testing::Recorder;

// Which handler throws, the first time it runs (set before the component exists, for Awake).
std::string g_throwIn;

class Faulty : public Behaviour {
public:
    void Awake() override { Run("Awake"); }
    void OnEnable() override { Run("OnEnable"); }
    void Start() override { Run("Start"); }
    void Update() override { Run("Update"); }
    void LateUpdate() override { Run("LateUpdate"); }
    void OnDisable() override { Run("OnDisable"); }
    void OnDestroy() override { Run("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Run(paused ? "Pause(true)" : "Pause(false)"); }

private:
    void Run(const std::string& handler) {
        Journal().push_back("Hero." + handler);
        if (g_throwIn != handler) return;
        g_throwIn.clear();
        throw std::runtime_error("broken " + handler);
    }
};

// Two frames of a life, a pause and a resume, then deactivation and destruction, beside a witness
// whose handlers run after the hero's in every phase.
const std::vector<std::string> LIFE = {
    "Hero.Awake",          "Hero.OnEnable",      "Witness.Awake",        "Witness.OnEnable",   "Hero.Start",
    "Witness.Start",       "Hero.Update",        "Witness.Update",       "Hero.LateUpdate",    "Witness.LateUpdate",
    "Hero.Update",         "Witness.Update",     "Hero.LateUpdate",      "Witness.LateUpdate", "Hero.Pause(true)",
    "Witness.Pause(true)", "Hero.Pause(false)",  "Witness.Pause(false)", "Hero.OnDisable",     "Hero.OnDestroy",
    "Witness.Update",      "Witness.LateUpdate",
};

struct PhaseCase {
    const char* handler;
    friend void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.handler; }
};

class HandlerFailure : public Testing::EngineTest, public ::testing::WithParamInterface<PhaseCase> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
    }
    void TearDown() override {
        g_throwIn.clear();
        EngineTest::TearDown();
    }
};

TEST_P(HandlerFailure, IsLoggedOnceWithItsPlaceAndTheFrameAndTheComponentGoOn) {
    g_throwIn = GetParam().handler;
    GameObject* hero = GameObject::Create("Hero");
    hero->AddComponent<Faulty>();
    GameObject::Create("Witness")->AddComponent<Recorder>();
    StepFrames(2);
    Application::NotifyPause(true);
    Application::NotifyPause(false);
    hero->SetActive(false);
    Destroy(hero);
    StepFrames(1);

    // Every handler after the failing one still ran, in its place, and so did everyone else's.
    EXPECT_EQ(Journal(), LIFE);
    const std::string handler =
        GetParam().handler == std::string("Pause(true)") ? "OnApplicationPause" : GetParam().handler;
    ASSERT_EQ(CountLogged(ELogType::Error), 1) << handler;
    EXPECT_EQ(logs().back().text, "Faulty." + handler + " on 'Hero' threw: broken " + GetParam().handler);
}

INSTANTIATE_TEST_SUITE_P(Phases, HandlerFailure,
                         ::testing::Values(PhaseCase{"Awake"}, PhaseCase{"OnEnable"}, PhaseCase{"Start"},
                                           PhaseCase{"Update"}, PhaseCase{"LateUpdate"}, PhaseCase{"Pause(true)"},
                                           PhaseCase{"OnDisable"}, PhaseCase{"OnDestroy"}),
                         [](const auto& info) {
                             std::string name = info.param.handler;
                             std::erase_if(name, [](char c) { return c == '(' || c == ')'; });
                             return name;
                         });

class Listening : public Behaviour {};

TEST_F(HandlerFailure, AThrowingListenerIsLoggedAndTheOthersStillHearTheEvent) {
    Listening* owner = GameObject::Create("Ear")->AddComponent<Listening>();
    Event<int> changed;
    std::vector<int> heard;
    changed.AddListener(Action<int>(owner, [&heard](int v) { heard.push_back(v); }));
    changed.AddListener(Action<int>(owner, [](int) { throw std::runtime_error("deaf"); }));
    changed.AddListener(Action<int>::Unowned([&heard](int v) { heard.push_back(10 * v); }));
    changed.Invoke(1);
    changed.Invoke(2);
    EXPECT_EQ(heard, (std::vector<int>{1, 10, 2, 20}));
    ASSERT_EQ(CountLogged(ELogType::Error), 2);
    EXPECT_EQ(logs()[0].text, "Listening.event listener on 'Ear' threw: deaf");
}

}  // namespace
}  // namespace Engine
