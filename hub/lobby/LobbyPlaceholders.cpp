#include "hub/lobby/LobbyPlaceholders.h"

#include <algorithm>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "stage/common/Common.h"
#include "stage/common/UISetter.h"
#include "stage/framework/GameData.h"

namespace {

// Where the ambulance run sits among the cure scenes; the emergency cures follow it.
constexpr int32_t RUN_GAME_SLOT = 14;

// The place of `scene` in the cure scenes, -1 when it is not one.
int32_t CureSceneIndex(const std::string& scene) {
    const auto& scenes = GameData::Instance()->cureScene;
    const auto it = std::find(scenes.begin(), scenes.end(), scene);
    return it == scenes.end() ? -1 : static_cast<int32_t>(it - scenes.begin());
}

void BuildPlaceholder(const std::string& scene) {
    auto prefab = Engine::Resources::Load<Engine::Prefab>(LobbyPlaceholders::PREFAB);
    Engine::GameObject* root = Engine::Instantiate(prefab);
    if (!root) return;
    // The name has to be set before Start runs, because both the caption and the lookup in Finish
    // read it.
    if (auto* controller = root->GetComponentInChildren<PlaceholderScene>(true)) controller->sceneName = scene;
}

}  // namespace

namespace LobbyPlaceholders {

bool IsLobbyDestination(const std::string& scene) {
    return CureSceneIndex(scene) >= 0 || scene == GameData::Instance()->Drugroom;
}

bool Provide(const std::string& scene) {
    if (Engine::SceneManager::HasScene(scene)) return true;
    if (!IsLobbyDestination(scene)) return false;
    StandIn(scene);
    return true;
}

void StandIn(const std::string& scene) {
    Engine::Debug::Log("Placeholder scene: " + scene);
    // The lambda holds its own copy of the name, since the builder can run after the caller's
    // string is gone.
    Engine::SceneManager::RegisterScene(scene, [scene] { BuildPlaceholder(scene); });
}

void ProvideOnLeaving(Engine::Behaviour* owner) {
    UISetter::sceneMoveStarted().AddListener(Engine::Action<std::string, UISetter::ScreenEffectType>(
        owner, [](std::string scene, UISetter::ScreenEffectType) { Provide(scene); }));
}

}  // namespace LobbyPlaceholders

void PlaceholderScene::Start() {
    if (label) label->text = Engine::Format(CAPTION_FORMAT, sceneName);
    Common::DelayCallback(LobbyPlaceholders::SHOW_SECONDS, Engine::Action<>(this, [this] { Finish(); }));
}

void PlaceholderScene::Finish() {
    GameData* game = GameData::Instance();
    const int32_t slot = CureSceneIndex(sceneName);
    if (slot == RUN_GAME_SLOT) {
        // The run leads on to the emergency cure the call chose.
        const std::string next = game->nextScene.value_or("");
        if (next.empty()) Engine::Debug::LogError("201.Run: no emergency cure to go on to");
        const std::string target = next.empty() ? game->Lobby : next;
        // The target is provided before the move, so that a cure without a scene has one to load;
        // a scene the game already has is left alone.
        LobbyPlaceholders::Provide(target);
        UISetter::OnMoveToScene(target, UISetter::ScreenEffectType::LoadingProgress);
        return;
    }
    int32_t pay = DRUG_ROOM_EXP;
    if (slot >= 0) {
        // The run takes a slot among the scenes but not among the patient pairs, so later slots
        // shift down by one: slot 15 reads pair 14, while slot 13 reads pair 13.
        const int32_t cure = slot > RUN_GAME_SLOT ? slot - 1 : slot;
        const auto& pair = game->curePati[static_cast<size_t>(cure)];
        Common::patiName = pair[Common::patiIndex == 1 ? 1 : 0];
        pay = slot > RUN_GAME_SLOT ? EMERGENCY_EXP : CURE_EXP;
    } else {
        // Reached with slot -1, that is, for a name outside the cure scenes; the drug room's pay
        // set above stands.
        game->ClearMinigameData();
    }
    Common::tempList.clear();
    game->resultExp = pay;
    Common::SetPrefsData(GameData::RESULT_EXP_KEY, pay);
    UISetter::OnMoveToScene(game->Lobby, UISetter::ScreenEffectType::LoadingAnimation);
}

void PlaceholderScene::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<PlaceholderScene>("PlaceholderScene")
        .Base<Engine::Behaviour>()
        .Field("sceneName", &PlaceholderScene::sceneName)
        .Field("label", &PlaceholderScene::label);
}
