/*
 * Fills a side game's turn without any play: Init puts up the captioned popup, and a single
 * delayed action 2 s later does the whole ending. Nothing is stored before that action runs.
 */
#include "hub/lobby/PlaceholderSideGame.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "hub/lobby/LobbyMiniGameManager.h"
#include "stage/common/Common.h"
#include "stage/framework/GameData.h"

void PlaceholderSideGame::Init(int32_t, Engine::Action<> callback) {
    if (label) label->text = Engine::Format(CAPTION_FORMAT, gameName);
    if (panel) panel->SetActive(true);
    // The action keeps its own copy of callback, since Init has returned long before it runs.
    Common::DelayCallback(SHOW_SECONDS, Engine::Action<>(this, [this, callback] {
                              GameData* game = GameData::Instance();
                              // Cleared before SetObject, so the slots refresh from the cleared
                              // data. The callback comes last, when the experience is stored and
                              // the popup hidden.
                              game->ClearMinigameData();
                              if (miniGameManager) miniGameManager->SetObject();
                              game->resultExp = SIDE_GAME_EXP;
                              Common::SetPrefsData(GameData::RESULT_EXP_KEY, SIDE_GAME_EXP);
                              if (panel) panel->SetActive(false);
                              callback.Invoke();
                          }));
}

void PlaceholderSideGame::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<PlaceholderSideGame>("PlaceholderSideGame")
        .Base<BaseLifeCycle>()
        .Field("gameName", &PlaceholderSideGame::gameName)
        .Field("panel", &PlaceholderSideGame::panel)
        .Field("label", &PlaceholderSideGame::label)
        .Field("miniGameManager", &PlaceholderSideGame::miniGameManager);
}
