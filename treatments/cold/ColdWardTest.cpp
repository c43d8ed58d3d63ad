/*
 * Drives the ward scene for the cold cure's tests. SetUp registers the types and hooks two
 * listeners that write each entered stage and begun step, with its time, into journals; Start
 * empties those journals, sets the players in Common and loads the scene. Touches are queued as
 * headless input and then played by stepping as many frames as the queue needs, so a helper
 * returns after the game has seen them. Waiting also works by stepping frames, against the test
 * clock.
 */
#include "treatments/cold/ColdWardTest.h"

#include "engine/assets/Resources.h"
#include "engine/content/ClipManifest.h"
#include "engine/core/Format.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "modules/input/InputManager.h"
#include "modules/input/UserInput.h"
#include "modules/screen_effect/ScreenEffectManager.h"
#include "stage/common/Common.h"
#include "stage/framework/StageManager.h"
#include "stage/framework/StageRoad.h"
#include "stage/opening/OpeningTypes.h"
#include "stage/tools/ToolsTypes.h"
#include "treatments/cold/ColdTypes.h"

namespace ColdTesting {

using Engine::Headless::HeadlessInput;

namespace {

// Indexed by Common::patiIndex; the same words name the patient objects under each stage.
const char* const PATIENTS[] = {"bell", "rou"};

}  // namespace

void ColdWardTest::SetUp() {
    StageTest::SetUp();
    auto& registry = Engine::TypeRegistry::Instance();
    RegisterStageToolsTypes(registry);
    RegisterStageOpeningTypes(registry);
    RegisterColdTypes(registry);
    // The language bundle's narration of this stage name, as long as the clip list says.
    for (int line = 17; line <= 30; ++line) {
        const std::string name = Engine::Format("narr_hospital_{0:D3}_cold", line);
        if (auto clip = Engine::ClipManifest::MakeListedClip(name)) bundle[name] = std::move(clip);
    }
    // The listeners are added once per test and stay through several Start calls, so it is Start
    // that separates the rounds.
    StageRoad::stageEntered().AddListener(
        Engine::Action<int32_t, std::string>::Unowned([this](int32_t stage, const std::string&) {
            entered.push_back({stage, Now()});
        }));
    StageRoad::stepBegun().AddListener(
        Engine::Action<int32_t, std::string>::Unowned([this](int32_t step, const std::string&) {
            steps.push_back({step, Now()});
        }));
}

void ColdWardTest::Start(int stage, int doctor, int pati) {
    // A test may play several rounds, each on a new ward; a white fade the last round left running
    // dies with its scene's tweens, blocker and all.
    if (Tovix::Module::ScreenEffect::ScreenEffectManager::Exist())
        Tovix::Module::ScreenEffect::ScreenEffectManager::Instance()->SetTouchable(false);
    // The journals are emptied before the load, so whatever the new scene starts while loading
    // belongs to this round.
    soundStarts.clear();
    entered.clear();
    steps.clear();
    patient = pati;
    // Common is filled before the scene loads, so objects that read it while waking find this
    // round's doctor and patient.
    Common::docIndex = doctor;
    Common::patiIndex = pati;
    // What the opening leaves for the stages after it.
    if (stage > 0) {
        Common::stageName = "cold";
        Common::patiName = PATIENTS[pati];
    }
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow(COLD_SCENE));
    // The stage is set between the load and the first frame, because that frame is the one that
    // enters it.
    StageManager::Instance()->stage = stage;
    StepFrames(1);
    startedAt = Now();
}

Engine::GameObject* ColdWardTest::Object(const std::string& path) {
    if (Engine::GameObject* found = StageTesting::FindObject(path)) return found;
    ADD_FAILURE() << "no object " << path;
    // Something to read on, so one wrong path fails one check instead of the whole run.
    return Engine::GameObject::Create("missing");
}

Engine::SkeletonAnimation* ColdWardTest::Patient(const std::string& stage) const {
    return Object(stage + "/" + PATIENTS[patient])->GetComponent<Engine::SkeletonAnimation>();
}

std::string ColdWardTest::PatientName() const { return PATIENTS[patient]; }

std::string ColdWardTest::Animation(const std::string& stage) const {
    return std::string(Patient(stage)->CurrentAnimationName(0));
}

void ColdWardTest::DragFrom(const Engine::Vector3& from, const std::vector<Engine::Vector3>& through) {
    HeadlessInput::PressWorld(from);
    for (const Engine::Vector3& p : through) HeadlessInput::MoveWorld(p);
    // With no points to pass, the release falls on the press itself, which is how Tap uses this.
    HeadlessInput::ReleaseWorld(through.empty() ? from : through.back());
    StepFrames(HeadlessInput::queuedFrames());
}

void ColdWardTest::Drag(const Engine::GameObject* tool, const std::vector<Engine::Vector3>& through) {
    DragFrom(tool->transform()->position(), through);
}

void ColdWardTest::Tap(const Engine::GameObject* tool) { DragFrom(tool->transform()->position(), {}); }

void ColdWardTest::Press(const Engine::GameObject* tool) {
    HeadlessInput::PressWorld(tool->transform()->position());
    StepFrames(HeadlessInput::queuedFrames());
}

void ColdWardTest::Release() {
    // Releasing at the pointer's present position adds no movement to the held drag.
    HeadlessInput::ReleaseWorld(Pointer());
    StepFrames(HeadlessInput::queuedFrames());
}

std::vector<Engine::Vector3> ColdWardTest::Path(const Engine::GameObject* tool, const Engine::Vector3& to, int count) {
    const Engine::Vector3 from = tool->transform()->position();
    std::vector<Engine::Vector3> out;
    // The start is left out because the press already covers it: four moves stand at 1/4, 1/2, 3/4
    // and the whole way.
    for (int i = 1; i <= count; ++i) out.push_back(Engine::Vector3::Lerp(from, to, static_cast<float>(i) / count));
    return out;
}

bool ColdWardTest::StepUntil(const std::function<bool()>& done, double seconds, const std::string& what) {
    const double until = Now() + seconds;
    // The condition is checked before any frame is stepped, so one that already holds costs no
    // time.
    while (!done()) {
        if (Now() > until) {
            ADD_FAILURE() << "waited " << seconds << " s for " << what;
            return false;
        }
        StepFrames(1);
    }
    return true;
}

bool ColdWardTest::WaitTouchable(const Engine::GameObject* tool) {
    return StepUntil([tool] { return Touchable(tool); }, 10, tool->name() + " to be touchable");
}

bool ColdWardTest::EffectPlaying(int index) {
    // The effect's index is the place of its pool among the manager's children; an active instance
    // in that pool counts as playing.
    Engine::Transform* pool = Object("EffectManager")->transform()->GetChild(index);
    for (Engine::Transform* instance : pool->children())
        if (instance->gameObject()->activeSelf()) return true;
    return false;
}

::testing::AssertionResult ColdWardTest::SoundsInOrder(const std::vector<std::string>& keys, double since) const {
    // `next` is the key waited for, and one sound moves it on by at most one. Heard "a x b"
    // satisfies keys "a", "b"; heard "b a" stops at "b".
    size_t next = 0;
    for (const StageTesting::SoundStart& s : soundStarts)
        if (next < keys.size() && s.at >= since && s.key == keys[next]) ++next;
    if (next == keys.size()) return ::testing::AssertionSuccess();
    std::string heard;
    for (const StageTesting::SoundStart& s : soundStarts)
        if (s.at >= since) heard += " " + s.key;
    // Here `next` is still below keys.size(), so it names the first key that was not found.
    return ::testing::AssertionFailure() << "no \"" << keys[next] << "\" after the ones before it; heard:" << heard;
}

Engine::Vector3 Pointer() { return Tovix::Module::Input::InputManager::Instance()->GetInputWorldPosition(); }

bool Touchable(const Engine::GameObject* go) {
    const auto* touch = go->GetComponent<Tovix::Module::Input::UserInput>();
    // An object without a UserInput counts as not touchable, as does one whose input is locked,
    // disabled or under an inactive parent.
    return touch && touch->Interactable() && touch->isActiveAndEnabled();
}

}  // namespace ColdTesting
