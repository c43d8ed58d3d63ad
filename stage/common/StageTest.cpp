/*
 * Stands up the engine, the game's modules and the stage types for each test, and keeps a journal
 * of the sounds that start. SetUp builds on the sound fixture, installs the engine's parts,
 * registers types and scenes, adds a frame hook for the journal and loads the ward last. TearDown
 * takes the hook off before the base fixture goes. Tests then look up objects by path, note the
 * times of callbacks and compare them with a schedule.
 */
#include "stage/common/StageTest.h"

#include <cmath>
#include <sstream>

#include "engine/assets/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIModule.h"
#include "modules/core/ButtonTypes.h"
#include "modules/input/InputTypes.h"
#include "modules/localize/LocalizeTypes.h"
#include "modules/resolution/ResolutionTypes.h"
#include "modules/screen_effect/ScreenEffectTypes.h"
#include "modules/sound/SoundManager.h"
#include "shell/popup/PopupTypes.h"
#include "stage/common/CommonTypes.h"
#include "stage/framework/FrameworkTypes.h"

namespace StageTesting {

using Tovix::Module::Sound::ESoundType;
using Tovix::Module::Sound::SoundManager;

namespace {

// The smallest scene that can take a touch. The tag lets Camera::main() find the camera, which the
// world-point input relies on, and z = -10 sets it back from objects placed at z = 0.
void BuildWard() {
    Engine::GameObject* cameraObject = Engine::GameObject::Create("Main Camera");
    cameraObject->tag = Engine::Camera::MAIN_CAMERA_TAG;
    cameraObject->transform()->SetPosition(Engine::Vector3(0, 0, -10));
    cameraObject->AddComponent<Engine::Camera>();
    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
}

constexpr const char* SOUND_WATCH = "stage test sounds";
// Watches after the frame's stored settings, as the road log does.
constexpr int SOUND_WATCH_PLACE = Engine::HookPlace::STORAGE + 200;

}  // namespace

std::string StageTest::AssetsDir() const { return HOSPITAL_ASSETS_DIR; }

void StageTest::SetUp() {
    SoundTest::SetUp();
    // Some tests call TearDown and SetUp again for every row of a table, so the journal of the row
    // before has to go.
    soundStarts.clear();
    Engine::Headless::HeadlessInput::Install();
    // Scripts may aim at world points, as a child aims at what it sees.
    Engine::Headless::HeadlessInput::SetWorldToScreen([](const Engine::Vector3& world) {
        // The main camera is looked up at each call, not captured, so world points keep working
        // after a scene change replaces it.
        const Engine::Vector3 s = Engine::Camera::main()->WorldToScreenPoint(world);
        return Engine::Vector2(s.x, s.y);
    });
    Engine::InstallRender();
    Engine::InstallUI();
    Engine::InstallTweens();
    Engine::InstallSkeletons();
    Engine::InstallContent();
    Engine::InstallAssets(AssetsDir());
    Engine::InstallContent();
    auto& registry = Engine::TypeRegistry::Instance();
    Engine::RegisterContentTypes(registry);
    namespace Module = Tovix::Module;
    Module::Core::RegisterButtonTypes(registry);
    Module::Input::RegisterInputTypes(registry);
    Module::Resolution::RegisterResolutionTypes(registry);
    Module::ScreenEffect::RegisterScreenEffectTypes(registry);
    Module::Localize::RegisterLocalizeTypes(registry);
    Module::Popup::RegisterPopupTypes(registry);
    RegisterStageFrameworkTypes(registry);
    RegisterStageCommonTypes(registry);
    // Every cure ends in the lobby, which needs the whole hub to stand up: here an empty room of
    // that name takes its place. The lobby's own tests bring the real one.
    Engine::SceneManager::RegisterScene("05.Lobby", [] { Engine::GameObject::Create("Lobby"); });

    // Sounds are scene objects of their own below the manager's channel roots: each new one is a start.
    Engine::FrameLoop::AddHook(Engine::EFramePhase::Commit, SOUND_WATCH_PLACE, SOUND_WATCH, [this] {
        // Frames that run while there is no sound manager have nothing to note.
        if (!SoundManager::Exist()) return;
        // `insert` reports true only the first time an id goes in, so a sound that plays over many
        // frames is noted once, in the frame where it is first seen. Sounds first seen in the same
        // frame are listed by channel, in the order given here.
        for (ESoundType channel : {ESoundType::Bgm, ESoundType::Narration, ESoundType::Effect, ESoundType::UI})
            for (auto* sound : SoundManager::Instance()->GetSounds(channel))
                if (_seenSounds.insert(sound->GetInstanceID()).second)
                    soundStarts.push_back({sound->sourceData.key, Now()});
    });

    // Both names share one builder, so a test can change scenes and still find a camera and an
    // event system.
    Engine::SceneManager::RegisterScene("Ward", BuildWard);
    Engine::SceneManager::RegisterScene("Lobby", BuildWard);
    Engine::SceneManager::LoadSceneNow("Ward");
}

void StageTest::TearDown() {
    // The hook's lambda holds `this`; left in place, it would run on a fixture that is gone.
    Engine::FrameLoop::RemoveHook(SOUND_WATCH);
    SoundTest::TearDown();
}

// Each call reads the file anew and moves the data into the component, so skeletons made here do
// not share it. A failed read fails the test with the reader's own message.
Engine::SkeletonAnimation* StageTest::MakeSkeleton(const std::string& file, const std::string& name) {
    // Fixtures live outside the assets folder, where asset paths cannot reach.
    Engine::SkeletonLoadResult read = Engine::SkeletonJson::ReadFile(std::string(STAGE_COMMON_TESTDATA) + "/" + file);
    EXPECT_TRUE(read) << read.error;
    auto* sk = Engine::GameObject::Create(name)->AddComponent<Engine::SkeletonAnimation>();
    sk->SetSkeletonData(std::move(read.data));
    return sk;
}

Engine::Action<> StageTest::NoteTime(std::vector<double>& at) {
    return Engine::Action<>::Unowned([&at] { at.push_back(Now()); });
}

std::vector<double> StageTest::StartsOf(const std::string& key) const {
    std::vector<double> at;
    for (const SoundStart& s : soundStarts)
        if (s.key == key) at.push_back(s.at);
    return at;
}

Engine::GameObject* StageTest::Object(const std::string& path) {
    Engine::GameObject* found = FindObject(path);
    if (!found) ADD_FAILURE() << "no object " << path;
    return found;
}

Engine::Transform* StageTest::At(const std::string& path) { return Object(path)->transform(); }

// For "Stage01/Hand/Tool" the top object is matched by "Stage01" and its transform searched for
// "Hand/Tool". Top objects may share a name: when the rest of the path is not under one, the
// search goes on to the next.
Engine::GameObject* FindObject(const std::string& path) {
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (Engine::GameObject* root : Engine::SceneManager::GetActiveScene()->GetRootGameObjects()) {
        if (root->name() != first) continue;
        if (slash == std::string::npos) return root;
        if (Engine::Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

::testing::AssertionResult AtTimes(const std::vector<double>& got, const std::vector<double>& want) {
    // Sizes are compared first, and `same` ends the loop at the first miss, so `want` is never
    // read past its end. A time that is a whole frame off fails.
    bool same = got.size() == want.size();
    for (size_t i = 0; same && i < got.size(); ++i) same = std::abs(got[i] - want[i]) < FRAME / 2;
    if (same) return ::testing::AssertionSuccess();
    // Both lists go into the message in full, so a failure shows at once whether a time is
    // missing, extra or shifted.
    std::ostringstream text;
    text << "got";
    for (double t : got) text << ' ' << t;
    text << ", want";
    for (double t : want) text << ' ' << t;
    return ::testing::AssertionFailure() << text.str();
}

}  // namespace StageTesting
