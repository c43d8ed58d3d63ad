#include "hub/lobby/LobbyTest.h"

#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/SceneFiles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/storage/PlayerPrefs.h"
#include "hub/lobby/LobbyBoard.h"
#include "hub/lobby/LobbyDoctorManager.h"
#include "hub/lobby/LobbyGauge.h"
#include "hub/lobby/LobbyManager.h"
#include "hub/lobby/LobbyMiniGameManager.h"
#include "hub/lobby/LobbyPatient.h"
#include "hub/lobby/LobbyPatientManager.h"
#include "hub/lobby/LobbyPlaceholders.h"
#include "hub/lobby/LobbyTelephone.h"
#include "hub/lobby/LobbyTypes.h"
#include "hub/side_games/SideGamesTypes.h"
#include "hub/sticker_book/StickerDataManager.h"
#include "stage/common/Common.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/framework/GameData.h"
#include "stage/scratch/ScratchTypes.h"

namespace LobbyTesting {

using StageTesting::FindInScene;

void LobbyTest::SetUp() {
    StickerBookTest::SetUp();
    RegisterLobbyTypes(Engine::TypeRegistry::Instance());
    // The side games the lobby plays in its popups.
    RegisterStageScratchTypes(Engine::TypeRegistry::Instance());
    RegisterSideGamesTypes(Engine::TypeRegistry::Instance());
    // The shipped lobby in place of the empty room the cures' tests end in.
    Engine::CompiledFile lobby = Engine::SceneFiles::CompileSceneFile(std::string("Scenes/") + LOBBY + ".scene.json");
    for (const std::string& error : lobby.errors) ADD_FAILURE() << error;
    if (std::shared_ptr<const Engine::ScenePlan> plan = lobby.plan)
        Engine::SceneManager::RegisterScene(LOBBY, [plan] { plan->Build(); });
    // The cures, the run and the drug room are other libraries' business: those built already are
    // stood in for here as well, so a cure landing elsewhere leaves these tests as they are. The
    // missing ones are left to the lobby's own stand-ins.
    const GameData* game = GameData::Instance();
    std::vector<std::string> destinations = game->cureScene;
    destinations.push_back(game->Drugroom);
    for (const std::string& scene : destinations)
        if (Engine::SceneManager::HasScene(scene)) LobbyPlaceholders::StandIn(scene);
    // The localized lines the lobby waits on.
    PutInBundle({"narr_hospital_006", "narr_hospital_007"}, GREETING_CLIP);
    PutInBundle({"narr_contents_mirafu_finish"}, 3.2);
}

void LobbyTest::Restart() {
    // What the frame has not committed dies with the process.
    Engine::PlayerPrefs::Discard();
    StickerBookTest::Restart();
}

void LobbyTest::OpenLobby(const std::function<void()>& beforeStart) {
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow(LOBBY));
    beforeStart();
    StepFrames(1);
}

bool LobbyTest::StepUntilScene(const std::string& name, double seconds) {
    for (double waited = 0; waited < seconds; waited += FRAME) {
        if (ActiveScene() == name) return true;
        StepFrames(1);
    }
    return ActiveScene() == name;
}

LobbyManager* LobbyTest::Manager() { return FindInScene<LobbyManager>(); }
LobbyPatientManager* LobbyTest::Patients() { return FindInScene<LobbyPatientManager>(); }
LobbyGauge* LobbyTest::Gauge() { return FindInScene<LobbyGauge>(); }
LobbyBoard* LobbyTest::Board() { return FindInScene<LobbyBoard>(); }
LobbyTelephone* LobbyTest::Telephone() { return FindInScene<LobbyTelephone>(); }
LobbyDoctorManager* LobbyTest::Doctors() { return FindInScene<LobbyDoctorManager>(); }
LobbyMiniGameManager* LobbyTest::SideGames() { return FindInScene<LobbyMiniGameManager>(); }
Tovix::Module::StickerBook::Scripts::StickerDataManager* LobbyTest::Store() {
    return FindInScene<Tovix::Module::StickerBook::Scripts::StickerDataManager>();
}

Engine::GameObject* LobbyTest::Find(const std::string& path) {
    // Hidden objects too: the lobby hides and shows much of itself.
    Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
    if (!scene) return nullptr;
    const size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (Engine::GameObject* root : scene->GetRootGameObjects()) {
        if (root->name() != rootName) continue;
        if (slash == std::string::npos) return root;
        if (Engine::Transform* found = root->transform()->Find(path.substr(slash + 1))) return found->gameObject();
    }
    ADD_FAILURE() << "no object " << path;
    return nullptr;
}

LobbyPatient* LobbyTest::Figure(const std::string& name) {
    LobbyPatientManager* manager = Patients();
    if (!manager) return nullptr;
    for (auto& figure : manager->patients)
        if (figure && figure->gameObject()->name() == name) return figure.Get();
    return nullptr;
}

std::vector<LobbyPatient*> LobbyTest::Seated() {
    std::vector<LobbyPatient*> seated(LobbyPatientManager::SEATS, nullptr);
    LobbyPatientManager* manager = Patients();
    if (!manager) return seated;
    for (auto& figure : manager->patients) {
        if (!figure || !figure->transform()->parent()->gameObject()->activeSelf() || figure->IsWalking()) continue;
        if (figure->sitIndex >= 0 && figure->sitIndex < LobbyPatientManager::SEATS)
            seated[static_cast<size_t>(figure->sitIndex)] = figure.Get();
    }
    return seated;
}

bool LobbyTest::BlockShown() {
    Engine::GameObject* block = Find("Lobby/Block");
    return block && block->activeSelf();
}

std::string LobbyTest::ActiveScene() {
    Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

std::string ScriptFrom(const std::string& path, double start) {
    std::ifstream in(path);
    std::ostringstream shifted;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        double at = 0;
        // From the first wait on the script counts from what it waited for, not from the start.
        if (line.rfind("wait", 0) == 0) break;
        if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0])) || !(fields >> at)) continue;
        std::string rest;
        std::getline(fields, rest);
        shifted << (at + start) << rest << '\n';
    }
    return shifted.str();
}

bool LobbyTest::PlaySideGame(int index, double seconds) {
    static const char* const SCRIPTS[] = {"window_cleaning", "floor_cleaning", "flower_pot"};
    LobbyManager* lobby = Manager();
    if (!lobby || index < 0 || index >= static_cast<int>(lobby->popupPlay.size()) || index >= 3) return false;
    BaseLifeCycle* host = lobby->popupPlay[static_cast<size_t>(index)].Get();
    if (!host) return false;
    // The script is timed from the game's start, which is now.
    const double start = Engine::Time::unscaledTimeAsDouble();
    if (!Engine::Headless::HeadlessInput::LoadScript(
            ScriptFrom(AssetsDir() + "/road/" + SCRIPTS[index] + ".input", start)))
        return false;
    const double until = start + seconds;
    while (host->gameObject()->activeSelf() && Engine::Time::unscaledTimeAsDouble() < until) StepFrames(1);
    return !host->gameObject()->activeSelf();
}

void LobbyTest::Tap(const Vector3& world) {
    Press(world);
    Release(world);
}

void LobbyTest::TapFigure(const LobbyPatient* figure) {
    ASSERT_NE(figure, nullptr);
    // The figure's middle: its feet are at its position, it is about 1.5 units tall.
    Tap(figure->transform()->position() + Vector3(0, 0.7f, 0));
}

int LobbyTest::Stored(const std::string& key) { return Common::GetPrefsData(key); }
void LobbyTest::Store(const std::string& key, int value) { Common::SetPrefsData(key, value); }

}  // namespace LobbyTesting
