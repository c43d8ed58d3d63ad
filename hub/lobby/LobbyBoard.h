#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Engine {
class GameObject;
class Sprite;
class SpriteRenderer;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::StickerBook::Scripts {
class StickerDataManager;
class StickerResourceData;
}  // namespace Tovix::Module::StickerBook::Scripts

class LobbyGauge;

// The lobby's medal board: a miniature of the sticker book's first map, on which each medal won
// lands after flying across the screen.
class LobbyBoard : public Engine::Behaviour {
public:
    static constexpr const char* NEW_STRETCH_KEY = "contetnts_guage_new";
    // The board is sticker map 0 at this size.
    static constexpr float MINIATURE = 0.42f;
    static constexpr int32_t LOBBY_MAP = 0;

    std::shared_ptr<Tovix::Module::StickerBook::Scripts::StickerResourceData> stickerData;
    std::vector<std::shared_ptr<Engine::Sprite>> medalSprites;
    std::vector<Engine::Ref<Engine::SpriteRenderer>> medals;
    Engine::Ref<Engine::SpriteRenderer> back;
    Engine::Ref<Engine::SpriteRenderer> medal;
    Engine::Ref<Engine::GameObject> medalEff;
    Engine::Ref<Engine::GameObject> tailEffect;
    Engine::Ref<LobbyGauge> gaugeManager;
    Engine::Ref<Tovix::Module::StickerBook::Scripts::StickerDataManager> stickerManager;
    int32_t maxOrder = 10;

    void SetBoard();
    // The medal flies to the middle of the screen, shines, and lands at `pos` of the map on the
    // board; `act` once it is there.
    void MoveMedal(int32_t index, const Engine::Vector3& pos, Engine::Action<> act);
    void SetMedalSortingOrder(int32_t order);

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void FlyToBoard(Engine::Vector3 pos, Engine::Action<> act);
    void Landed(Engine::Action<> act);
};
