/*
 * Sets up the virus scene for a test, feeds it pointer input and records when stages and steps
 * begin. SetUp must run first, as it registers the types the scene needs and attaches the
 * listeners that fill the journal. Begin then loads the scene and picks the start. The pointer
 * helpers queue states and step the frames that play them, and StageAt and StepAt read the journal
 * afterwards.
 */
#include "treatments/virus/VirusSceneTest.h"

#include "engine/core/Format.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "stage/common/Common.h"
#include "stage/framework/StageManager.h"
#include "stage/framework/StageRoad.h"
#include "stage/opening/OpeningTypes.h"
#include "treatments/virus/VirusHolder.h"
#include "treatments/virus/VirusTypes.h"

namespace VirusTesting {

using Engine::Headless::HeadlessInput;

void VirusSceneTest::SetUp() {
    StageTest::SetUp();
    RegisterVirusTypes(Engine::TypeRegistry::Instance());
    // The scene's opening and ending.
    RegisterStageOpeningTypes(Engine::TypeRegistry::Instance());
    // The doctors' recorded lines come with the language.
    std::vector<std::string> lines;
    // The number is padded to three digits, so 25 gives narr_hospital_025_virus.
    for (int line : {17, 18, 19, 20, 21, 22, 25, 26, 35, 36, 37, 38, 39, 40, 41, 42})
        lines.push_back(Engine::Format("narr_hospital_{0:D3}_virus", line));
    PutInBundle(lines, 2.6);
    StageRoad::stageEntered().AddListener(
        Engine::Action<int32_t, std::string>::Unowned([this](int32_t index, std::string name) {
            stages.push_back({index, std::move(name), Now()});
        }));
    StageRoad::stepBegun().AddListener(
        Engine::Action<int32_t, std::string>::Unowned([this](int32_t index, std::string name) {
            steps.push_back({index, std::move(name), Now()});
        }));
}

// `pati` must be 0 or 1, as it indexes PATIENTS. A failed ASSERT here leaves only Begin, and the
// calling test goes on.
void VirusSceneTest::Begin(int stage, int step, int doc, int pati, const std::vector<int32_t>& carried) {
    static const char* const PATIENTS[] = {"donna", "tom"};
    Common::docIndex = doc;
    Common::patiIndex = pati;
    // What the opening leaves for the stages after it.
    Common::stageName = "virus";
    Common::patiName = PATIENTS[pati];
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow(SCENE));
    StageManager* manager = StageManager::Instance();
    ASSERT_NE(manager, nullptr);
    Common::tempList = carried;
    // Stage and step are chosen after the load but before the first frame, because that frame
    // enters the stage.
    manager->stage = stage;
    if (Engine::GameObject* holder = manager->stages[stage].Get())
        if (auto* h = holder->GetComponent<VirusHolder>()) h->testStage = step;
    StepFrames(1);
}

void VirusSceneTest::Press(const Engine::Vector3& at) {
    HeadlessInput::PressWorld(at);
    // Plays all that is queued, so the press has taken effect when this returns.
    StepFrames(HeadlessInput::queuedFrames());
}

void VirusSceneTest::Release(const Engine::Vector3& at) {
    HeadlessInput::ReleaseWorld(at);
    StepFrames(HeadlessInput::queuedFrames());
}

void VirusSceneTest::Drag(const Engine::Vector3& from, const Engine::Vector3& to, int moves, bool release) {
    HeadlessInput::PressWorld(from);
    // Counting from 1 makes the last move land exactly on `to`: four moves stop at 0.25, 0.5, 0.75
    // and 1 of the way.
    for (int i = 1; i <= moves; ++i)
        HeadlessInput::MoveWorld(Engine::Vector3::Lerp(from, to, static_cast<float>(i) / moves));
    // Without the release the pointer stays down, so a test can look at the tool while it is held.
    if (release) HeadlessInput::ReleaseWorld(to);
    // The default drag queues one press, four moves and one release, six frames in all.
    StepFrames(HeadlessInput::queuedFrames());
}

double VirusSceneTest::StageAt(int index) const {
    for (const Entered& e : stages)
        if (e.index == index) return e.at;
    // A negative time cannot be mistaken for a real one, so tests can check that something did not
    // begin.
    return -1;
}

double VirusSceneTest::StepAt(const std::string& name) const {
    for (const Entered& e : steps)
        if (e.name == name) return e.at;
    return -1;
}

}  // namespace VirusTesting
