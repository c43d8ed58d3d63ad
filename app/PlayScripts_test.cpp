// The shipped play scripts, played in the test's process on the virtual clock: intact scenes are
// played to their ends, and a scene a child could not finish stops its script at the wait that saw it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameRun.h"
#include "app/RoadEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/ui/Selectable.h"

namespace App::Testing {
namespace {

using Engine::Headless::HeadlessInput;

std::vector<std::string> ScriptLines(const std::string& name) {
    std::ifstream in(std::string(HOSPITAL_ASSETS_DIR) + "/road/" + name + ".input");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The number of the script's line that reads `text`, or 0.
int LineOf(const std::vector<std::string>& lines, const std::string& text) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == text) return static_cast<int>(i) + 1;
    return 0;
}

// The object at `path` under the active scene's roots, active or not.
Engine::GameObject* InScene(const std::string& path) {
    const size_t slash = path.find('/');
    for (Engine::GameObject* root : Engine::SceneManager::GetActiveScene()->GetRootGameObjects()) {
        if (root->name() != path.substr(0, slash)) continue;
        if (slash == std::string::npos) return root;
        if (Engine::Transform* found = root->transform()->Find(path.substr(slash + 1))) return found->gameObject();
    }
    return nullptr;
}

struct Case {
    const char* name;
    const char* script;
    const char* scene;
    const char* brokenCollider;     // switched off before the first frame; none: the scene is intact
    const char* stuckOn;            // the wait the script gives up on
    double givesUpBy;               // virtual seconds
    const char* after = "20.00 s";  // how long it waited
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Case kCases[] = {
    {"StageSampleIntact", "stage_sample", "StageSample", nullptr, nullptr, 30},
    {"StageSampleMouthWithoutCollider", "stage_sample", "StageSample", "Stage01/Thermometer/Target0",
     "wait touchable Thermometer/Target0", 25},
    {"StageSampleArmWithoutCollider", "stage_sample", "StageSample", "Stage01/Syringe/Target0",
     "wait touchable Syringe/Target0", 35},
    {"CureTemplateIntact", "cure_template", "CureTemplate", nullptr, nullptr, 20},
    {"CureTemplateTummyWithoutCollider", "cure_template", "CureTemplate", "Stage01/Plaster/Target0",
     "wait touchable Plaster/Target0", 30},
    // The cold cure's touches go by pixels: a nose that takes no tissue holds the cure in its
    // first stage, and the script stops waiting for the second.
    {"ColdNoseWithoutCollider", "cold", "101.Cold", "Stage01/Targets/Nose/NoseSpot", "wait stage Stage02 within 30", 70,
     "30.00 s"},
};

class PlayScripts : public GameRunTest, public ::testing::WithParamInterface<Case> {};

TEST_P(PlayScripts, EndOrNameTheWaitTheyWereStuckOn) {
    const Case& c = GetParam();
    const std::vector<std::string> lines = ScriptLines(c.script);
    ASSERT_FALSE(lines.empty());
    ASSERT_TRUE(Start(c.scene, false, lines));
    if (c.brokenCollider) {
        Engine::GameObject* target = InScene(c.brokenCollider);
        ASSERT_NE(target, nullptr) << c.brokenCollider;
        auto* collider = target->GetComponent<Engine::Collider2D>();
        ASSERT_NE(collider, nullptr);
        collider->SetEnabled(false);
    }
    const int frames = static_cast<int>(c.givesUpBy * 60);
    for (int i = 0; i < frames && !HeadlessInput::scriptEnded() && HeadlessInput::scriptFailure().empty(); ++i)
        StepFrames(1);
    if (!c.stuckOn) {
        EXPECT_TRUE(HeadlessInput::scriptEnded()) << HeadlessInput::scriptFailure();
        EXPECT_EQ(HeadlessInput::scriptFailure(), "");
        return;
    }
    const int line = LineOf(lines, c.stuckOn);
    // The wait as the failure names it, without its time-out.
    const std::string stuckOn = c.stuckOn;
    const std::string waited = stuckOn.substr(0, stuckOn.find(" within "));
    ASSERT_NE(line, 0) << c.script << " has no line \"" << c.stuckOn << "\"";
    EXPECT_FALSE(HeadlessInput::scriptEnded());
    EXPECT_EQ(HeadlessInput::scriptFailure(),
              "input script line " + std::to_string(line) + ": gave up on \"" + waited + "\" after " + c.after);
}

INSTANTIATE_TEST_SUITE_P(Shipped, PlayScripts, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A script's road: what happened, when, in order; printed for a failure message.
std::vector<std::string> Road() {
    std::vector<std::string> road;
    for (const RoadEvent& e : RoadEvents()) {
        char line[64];
        std::snprintf(line, sizeof line, "%.4f %d %d ", e.time, static_cast<int>(e.kind), e.index);
        road.push_back(line + e.name);
    }
    return road;
}

struct RoadCase {
    const char* script;
    const char* scene;
    double seconds;  // the longest it may take
};

void PrintTo(const RoadCase& c, std::ostream* out) { *out << c.script; }

class SameRoad : public GameRunTest, public ::testing::WithParamInterface<RoadCase> {
protected:
    std::vector<std::string> Play() {
        const RoadCase& c = GetParam();
        EXPECT_TRUE(Start(c.scene, false, ScriptLines(c.script)));
        for (int i = 0; i < c.seconds * 60 && !HeadlessInput::scriptEnded() && HeadlessInput::scriptFailure().empty();
             ++i)
            StepFrames(1);
        EXPECT_TRUE(HeadlessInput::scriptEnded()) << HeadlessInput::scriptFailure();
        return Road();
    }
};

// The engine's headless runs are reproducible: a script gives the same road, frame for frame.
TEST_P(SameRoad, EveryRunOfAScriptGoesTheSameRoad) {
    const std::vector<std::string> first = Play();
    TearDown();
    // The second run on a fresh device too: the lobby it ends in shows what the first one paid.
    const std::string settings = Tovix::Module::Server::Testing::TempPath("settings") + ".db";
    for (const char* end : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(settings + end);
    SetUp();
    const std::vector<std::string> second = Play();
    EXPECT_GT(first.size(), 3u);
    EXPECT_EQ(first, second);
}

const RoadCase kRoads[] = {
    {"stage_sample", "StageSample", 30},     {"cure_template", "CureTemplate", 20}, {"cold", "101.Cold", 110},
    {"stomachache", "102.Stomachache", 100}, {"virus", "103.Virus", 100},           {"lobby", "05.Lobby", 200},
};

INSTANTIATE_TEST_SUITE_P(Shipped, SameRoad, ::testing::ValuesIn(kRoads),
                         [](const auto& info) { return std::string(info.param.script); });

// A button a child can see but not press holds the first run at the home screen.
TEST_F(GameRunTest, TheFirstRunStopsAtAPlayButtonThatTakesNoPress) {
    const std::vector<std::string> lines = ScriptLines("first_run");
    ASSERT_TRUE(Start("0.Logo", true, lines));
    StepSeconds(10.0);  // the promotion still shows over it
    ASSERT_EQ(Engine::SceneManager::GetActiveScene()->name(), "3.Home");
    Engine::GameObject* play = InScene("Canvas/PlayButton");
    ASSERT_NE(play, nullptr);
    play->GetComponent<Engine::Selectable>()->SetInteractable(false);
    for (int i = 0; i < 30 * 60 && HeadlessInput::scriptFailure().empty(); ++i) StepFrames(1);
    EXPECT_EQ(HeadlessInput::scriptFailure(), "input script line " +
                                                  std::to_string(LineOf(lines, "wait touchable PlayButton")) +
                                                  ": gave up on \"wait touchable PlayButton\" after 20.00 s");
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "3.Home");
}

// What a wait sees of the stage sample: its thermometer brought by the hand, shown and touchable,
// its guide sound; nothing there until a child acts; the same stage is met once, not twice.
TEST_F(GameRunTest, WaitsAreMetByWhatThePlayerSeesAndHearsOnly) {
    struct Case {
        const char* name;
        const char* waits;
        const char* failure;  // none: the script ends
    } cases[] = {
        {"the tool the hand brings",
         "wait step Thermometer\nwait shown Thermometer/Tool\nwait touchable Thermometer/Tool", nullptr},
        {"its guide's sound", "wait sound sample_thermometer_plate_guide", nullptr},
        {"a stage by its number", "wait stage 0", nullptr},
        {"the next tool before the child used this one", "wait step Syringe within 3",
         "input script line 1: gave up on \"wait step Syringe\" after 3.00 s"},
        {"the same stage entered twice", "wait stage Stage01\nwait stage Stage01 within 3",
         "input script line 2: gave up on \"wait stage Stage01\" after 3.00 s"},
        {"a tool of a stage not entered", "wait shown Capsule/Tool within 3",
         "input script line 1: gave up on \"wait shown Capsule/Tool\" after 3.00 s"},
        {"a popup that never shows", "wait popup SimpleOneButton within 3",
         "input script line 1: gave up on \"wait popup SimpleOneButton\" after 3.00 s"},
        {"a move nobody asked for", "wait move 05.Lobby within 3",
         "input script line 1: gave up on \"wait move 05.Lobby\" after 3.00 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_TRUE(Start("StageSample", false, {c.waits, "+0 end"}));
        for (int i = 0; i < 6 * 60 && !HeadlessInput::scriptEnded() && HeadlessInput::scriptFailure().empty(); ++i)
            StepFrames(1);
        EXPECT_EQ(HeadlessInput::scriptEnded(), c.failure == nullptr);
        EXPECT_EQ(HeadlessInput::scriptFailure(), c.failure ? c.failure : "");
    }
}

}  // namespace
}  // namespace App::Testing
