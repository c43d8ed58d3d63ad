#pragma once

#include <string>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "stage/framework/BaseLifeCycle.h"

namespace Engine {
class GameObject;
class Text;
class TypeRegistry;
}  // namespace Engine

class LobbyMiniGameManager;

// Stands in for a side game of the lobby that is still being built: its popup says so for a
// moment, then the side game ends as a played one does (experience stored, offers withdrawn, the
// slots refreshed, the lobby called back).
class PlaceholderSideGame : public BaseLifeCycle {
public:
    static constexpr const char* CAPTION_FORMAT = "{0}\nstill being built";
    static constexpr float SHOW_SECONDS = 2;
    static constexpr int32_t SIDE_GAME_EXP = 2;

    std::string gameName;
    Engine::Ref<Engine::GameObject> panel;
    Engine::Ref<Engine::Text> label;
    Engine::Ref<LobbyMiniGameManager> miniGameManager;

    using BaseLifeCycle::Init;
    void Init(int32_t index, Engine::Action<> callback) override;

    static void RegisterType(Engine::TypeRegistry& registry);
};
