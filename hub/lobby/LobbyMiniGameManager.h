#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class GameObject;
class Transform;
class TypeRegistry;
}  // namespace Engine

class RandArr;

// The lobby's four side-game slots (0 the drug room, 1 the window, 2 the floor, 3 the flower pot):
// which one is on offer, shown by its look, and the next offer after every third counted cure
// while none is on. Every side game calls SetObject() when it ends, after withdrawing the offers
// (GameData::ClearMinigameData), so the lobby shows the slot done.
class LobbyMiniGameManager : public Engine::Behaviour {
public:
    static constexpr int32_t SLOT_COUNT = 4;
    static constexpr int32_t DRUG_ROOM = 0;
    static constexpr int32_t WINDOW = 1;
    static constexpr int32_t FLOOR = 2;
    static constexpr int32_t FLOWER_POT = 3;
    // A slot's value gains this while its game is on offer.
    static constexpr int32_t ON_OFFER = 10;
    static constexpr int32_t CURES_PER_OFFER = 3;

    std::vector<Engine::Ref<Engine::Transform>> objects;
    std::vector<Engine::Ref<Engine::GameObject>> inputs;
    Engine::Ref<Engine::Transform> basket;
    Engine::Ref<RandArr> randArr;
    Engine::Sequence sequenceGuide;

    void Awake() override;

    void SetObject();
    void SetObject(int32_t index, bool value);
    // Offers the game at `index` of the offer order.
    void SetRandGame(int32_t index);
    void CountGameClear();
    void SetClear();
    void Init();

    static bool OnOffer(int32_t slot);

    static void RegisterType(Engine::TypeRegistry& registry);
};
