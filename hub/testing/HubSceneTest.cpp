/*
 * Drives the hub's scenes in tests through a headless pointer. SetUp registers the component types
 * and a bare lobby and clears the pay; Open then loads a scene and steps its first frame. Objects
 * are found by path, and pointer actions work in world coordinates and advance the game as they
 * go, so their effects can be checked right after a call. Longer gestures are built from Press,
 * MoveTo and Release.
 */
#include "hub/testing/HubSceneTest.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "hub/intro/IntroTypes.h"
#include "hub/side_games/SideGamesTypes.h"
#include "modules/input/UserInput.h"
#include "modules/sound/SoundTypes.h"
#include "stage/common/Common.h"
#include "stage/framework/GameData.h"
#include "stage/scratch/ScratchTypes.h"
#include "stage/tools/ToolsTypes.h"

namespace HubTesting {

using Headless = Engine::Headless::HeadlessInput;

namespace {

// A lobby with just a camera, an event system and a named marker object, so a test can follow a
// return to the lobby without loading the real one.
void BuildLobbyStandIn() {
    Engine::GameObject* cameraObject = Engine::GameObject::Create("Main Camera");
    cameraObject->tag = Engine::Camera::MAIN_CAMERA_TAG;
    cameraObject->transform()->SetPosition(Vector3(0, 0, -10));
    cameraObject->AddComponent<Engine::Camera>();
    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    Engine::GameObject::Create(LOBBY_STAND_IN);
}

}  // namespace

void HubSceneTest::SetUp() {
    StageTest::SetUp();
    auto& registry = Engine::TypeRegistry::Instance();
    Tovix::Module::Sound::RegisterSoundTypes(registry);
    RegisterStageToolsTypes(registry);
    RegisterStageScratchTypes(registry);
    RegisterIntroTypes(registry);
    RegisterSideGamesTypes(registry);
    Engine::SceneManager::RegisterScene("05.Lobby", BuildLobbyStandIn);
    // The settings store and the game's data outlive a test within its process: every test starts
    // with nothing paid, so a pay it checks is its own.
    Common::SetPrefsData(GameData::RESULT_EXP_KEY, 0);
    GameData::Instance()->resultExp = 0;
}

// The callback runs between loading and the first frame, so a test can still change the scene
// before that frame runs. A failed load ends this function but not the calling test.
void HubSceneTest::Open(const std::string& scene, const std::function<void()>& beforeStart) {
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow(scene));
    beforeStart();
    StepFrames(1);
}

std::string HubSceneTest::ActiveScene() {
    Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : "";
}

Engine::GameObject* HubSceneTest::Object(const std::string& path) {
    // The part before the first slash names a root and the rest is searched below it: "A/B/C"
    // looks for "B/C" under A. Without a slash the whole path is the root's name.
    const size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    if (Engine::Scene* scene = Engine::SceneManager::GetActiveScene())
        for (Engine::GameObject* root : scene->GetRootGameObjects()) {
            if (root->name() != rootName) continue;
            if (slash == std::string::npos) return root;
            // A root that lacks the child does not end the search, since another root may have the
            // same name.
            if (Engine::Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
        }
    ADD_FAILURE() << "no object " << path;
    return nullptr;
}

Engine::Transform* HubSceneTest::At(const std::string& path) {
    Engine::GameObject* o = Object(path);
    return o ? o->transform() : nullptr;
}

void HubSceneTest::Press(const Vector3& at) {
    Headless::PressWorld(at);
    StepFrames(1);
}

void HubSceneTest::MoveTo(const Vector3& to) {
    Headless::MoveWorld(to);
    StepFrames(1);
}

void HubSceneTest::Release(const Vector3& at) {
    Headless::ReleaseWorld(at);
    StepFrames(1);
}

void HubSceneTest::Drag(const Vector3& from, const Vector3& to, double hold, int steps, double settle) {
    Press(from);
    StepSeconds(hold);
    // Each step takes a frame, so more steps make a slower drag. The last one lands on the target
    // before the release.
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    Release(to);
    StepSeconds(settle);
}

void HubSceneTest::DragObject(const std::string& path, const Vector3& to, double settle) {
    Engine::Transform* t = At(path);
    if (!t) return;
    Drag(t->position(), to, 0.1, 8, settle);
}

void HubSceneTest::Tap(const Vector3& at) {
    Press(at);
    Release(at);
}

void HubSceneTest::Glide(Vector3& pointer, const Vector3& to) {
    // Keeps each step under about 0.15 units: a distance of 1 gives 6 + 1 = 7 steps of 0.143. A
    // distance of zero still gives one step, so there is no division by zero.
    const int steps = static_cast<int>(Vector3::Distance(pointer, to) / 0.15f) + 1;
    const Vector3 from = pointer;
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    pointer = to;
}

bool HubSceneTest::StepUntil(const std::function<bool()>& done, int frames) {
    // The condition is tested before each frame, so one that already holds costs no frame. It is
    // asked once more for the result and should therefore have no side effects.
    for (int i = 0; i < frames && !done(); ++i) StepFrames(1);
    return done();
}

bool HubSceneTest::Touchable(const std::string& path) {
    // A wrong path is recorded as a test failure as well as answered with false.
    Engine::GameObject* o = Object(path);
    auto* input = o ? o->GetComponent<Tovix::Module::Input::UserInput>() : nullptr;
    return input && input->Interactable() && o->activeInHierarchy();
}

void HubSceneTest::PutNarrationsInBundle() {
    const auto text = Engine::ReadWholeFile(std::string(HOSPITAL_ASSETS_DIR) + "/clips.json");
    ASSERT_TRUE(text) << "the clip manifest";
    const nlohmann::json clips = nlohmann::json::parse(*text);
    for (const auto& [name, clip] : clips.items()) {
        // Bundle clips are named without a folder; patterns with values are the cures'.
        if (name.find('/') != std::string::npos || name.find('{') != std::string::npos) continue;
        // A clip without a length in the manifest is taken to last one second.
        PutInBundle({name}, clip.value("seconds", 1.0));
    }
}

}  // namespace HubTesting
