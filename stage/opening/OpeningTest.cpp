/*
 * Gives the opening and ending tests a cure scene built from a template, and two journals to check
 * it by. SetUp empties the journals and listens for entered stages and scene moves, stamping each
 * with the test clock; LoadCure then fills in the names, compiles the text and loads it. From
 * there a test steps frames until a condition or a sound start, and looks objects up by path.
 */
#include "stage/opening/OpeningTest.h"

#include <cmath>
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneFiles.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "stage/framework/StageRoad.h"
#include "stage/opening/OpeningTypes.h"

namespace OpeningTesting {

namespace {

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// expanded again. `from` must not be empty, since an empty pattern matches everywhere and the loop
// would not end.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

void CureSceneTest::SetUp() {
    PropsTest::SetUp();
    RegisterStageOpeningTypes(Engine::TypeRegistry::Instance());
    entered.clear();
    moves.clear();
    StageRoad::stageEntered().AddListener(
        Engine::Action<int32_t, std::string>::Unowned([this](int32_t index, const std::string&) {
            entered.push_back({index, Now()});
        }));
    UISetter::sceneMoveStarted().AddListener(Engine::Action<std::string, UISetter::ScreenEffectType>::Unowned(
        [this](const std::string& scene, UISetter::ScreenEffectType type) {
            moves.push_back({scene, type, Now()});
        }));
}

bool CureSceneTest::LoadCure(const std::string& file, const std::string& cure, const std::string& pati0,
                             const std::string& pati1) {
    std::optional<std::string> text = Engine::ReadWholeFile(std::string(STAGE_OPENING_TESTDATA) + "/" + file);
    if (!text) {
        ADD_FAILURE() << file << " cannot be read";
        return false;
    }
    Replace(*text, "{cure}", cure);
    Replace(*text, "{pati0}", pati0);
    Replace(*text, "{pati1}", pati1);
    Engine::CompiledFile compiled = Engine::SceneFiles::CompileScene(*text, file);
    for (const std::string& error : compiled.errors) ADD_FAILURE() << error;
    if (!compiled.plan) return false;
    std::shared_ptr<const Engine::ScenePlan> plan = compiled.plan;
    // The lambda holds its own shared pointer, so the plan outlives this call for as long as the
    // scene stays registered.
    Engine::SceneManager::RegisterScene("TestCure", [plan] { plan->Build(); });
    return Engine::SceneManager::LoadSceneNow("TestCure");
}

Engine::GameObject* CureSceneTest::Find(const std::string& path) {
    const size_t slash = path.find('/');
    const std::string root = path.substr(0, slash);
    for (Engine::GameObject* go : Engine::SceneManager::GetActiveScene()->GetRootGameObjects()) {
        if (go->name() != root) continue;
        if (slash == std::string::npos) return go;
        // A root without the rest of the path does not end the search: another root of the same
        // name may have it.
        if (Engine::Transform* t = go->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

bool CureSceneTest::Shown(const std::string& path) {
    Engine::GameObject* go = Find(path);
    return go && go->activeInHierarchy();
}

std::string CureSceneTest::Playing(const std::string& path) {
    auto* sk = Get<Engine::SkeletonAnimation>(path);
    return sk ? std::string(sk->CurrentAnimationName(0)) : std::string("(no skeleton at " + path + ")");
}

double CureSceneTest::FirstStart(const std::string& key) const {
    for (const StageTesting::SoundStart& s : soundStarts)
        if (s.key == key) return s.at;
    return -1;
}

bool CureSceneTest::StepUntil(const std::function<bool()>& done, double seconds) {
    const double until = Now() + seconds;
    // The condition is tested before the clock, so one that already holds costs no frame, and one
    // met by the last step still counts.
    while (!done()) {
        if (Now() > until) return false;
        StepFrames(1);
    }
    return true;
}

bool CureSceneTest::StepUntilStarted(const std::string& key, double seconds) {
    return StepUntil([this, key] { return FirstStart(key) >= 0; }, seconds);
}

::testing::AssertionResult Near(double got, double want) {
    if (std::abs(got - want) <= 1.5 * StageTesting::FRAME) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

}  // namespace OpeningTesting
