/*
 * Keeps the lobby's side games in step with the numbers in GameData: a slot's value is 10 or more
 * while its game is on offer, and its last digit holds the flower pot's plant. CountGameClear
 * counts cures and on the third hands the current place in the drawn order to SetRandGame, which
 * raises that slot's value and refreshes the looks. SetClear takes the offers back and refreshes
 * them again. Awake has to run before an offer can be made, since it provides the order, and any
 * code that changes the values directly must call SetObject() afterwards.
 */
#include "hub/lobby/LobbyMiniGameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "stage/common/Common.h"
#include "stage/framework/GameData.h"
#include "stage/tools/RandArr.h"

namespace {

constexpr float GUIDE_INTERVAL = 4;
constexpr float GUIDE_DELAY = 4;

Engine::SkeletonAnimation* SkeletonOf(Engine::Transform* tr) {
    return tr ? tr->gameObject()->GetComponent<Engine::SkeletonAnimation>() : nullptr;
}

// A null parent or an index outside its children is ignored, so a slot with fewer children still
// works.
void ShowChild(Engine::Transform* parent, int index, bool value) {
    if (parent && index >= 0 && index < parent->childCount()) parent->GetChild(index)->gameObject()->SetActive(value);
}

}  // namespace

// Values of 10 and 11 count as on offer, 0 and 1 do not. A slot number out of range is simply not
// on offer.
bool LobbyMiniGameManager::OnOffer(int32_t slot) {
    return slot >= 0 && slot < SLOT_COUNT && GameData::Instance()->minigameData[static_cast<size_t>(slot)] > 9;
}

void LobbyMiniGameManager::Awake() {
    GameData* game = GameData::Instance();
    // A negative value means that no plant has been chosen yet. One already chosen is kept, so the
    // pot looks the same on the next visit.
    if (game->minigameData[FLOWER_POT] < 0) game->minigameData[FLOWER_POT] = Engine::Random::Range(0, 2);
    // The order is drawn once and then kept in GameData; drawing it on each visit could repeat a
    // game before the others had their turn.
    if (!game->miniGameRand && randArr) {
        randArr->Init();
        game->miniGameRand = randArr->index;
    }
}

void LobbyMiniGameManager::SetObject() {
    for (int32_t slot = 0; slot < SLOT_COUNT; ++slot) {
        const bool offered = OnOffer(slot);
        SetObject(slot, offered);
        // The list may be shorter than the slots or hold empty entries; such a slot changes its
        // look without having an input to switch.
        if (slot < static_cast<int32_t>(inputs.size()) && inputs[static_cast<size_t>(slot)])
            inputs[static_cast<size_t>(slot)]->SetActive(offered);
    }
}

void LobbyMiniGameManager::SetObject(int32_t index, bool value) {
    if (index < 0 || index >= static_cast<int32_t>(objects.size())) return;
    Engine::Transform* slot = objects[static_cast<size_t>(index)].Get();
    if (!slot) return;
    switch (index) {
        case DRUG_ROOM:
            Common::SetAnimation(SkeletonOf(slot), value ? "opne" : "close", true);
            break;
        case WINDOW:
            Common::SetAnimation(SkeletonOf(slot), value ? "idle_dirty" : "idle_clean", true);
            break;
        case FLOOR:
            ShowChild(slot, 1, value);
            ShowChild(slot, 0, !value);
            if (value) {
                // One guide at a time, however often the looks are refreshed.
                sequenceGuide.Rewind();
                // Rewinding before the kill puts the basket back to its starting pose, so the next
                // guide does not begin from a half-finished wave.
                sequenceGuide.Kill();
                sequenceGuide =
                    Common::ObjectTouchGuideWaitScaleWave(basket.Get(), "", GUIDE_INTERVAL, false, GUIDE_DELAY, -1);
            }
            break;
        case FLOWER_POT: {
            // The remainder gives the plant with or without an offer: 1 and 11 both give 1, and `1
            // - variant` is then the other plant, 0.
            const int variant = GameData::Instance()->minigameData[FLOWER_POT] % ON_OFFER;
            ShowChild(slot, variant, true);
            ShowChild(slot, 1 - variant, false);
            if (variant >= 0 && variant < slot->childCount())
                Common::SetAnimation(SkeletonOf(slot->GetChild(variant)), value ? "old" : "new", true);
            break;
        }
        default:
            break;
    }
}

// `index` is a place in the drawn order, not a slot. Without an order, or with a place or slot out
// of range, no offer is made. The slot should not be on offer already, which CountGameClear checks
// before calling.
void LobbyMiniGameManager::SetRandGame(int32_t index) {
    GameData* game = GameData::Instance();
    if (!game->miniGameRand || index < 0 || index >= static_cast<int32_t>(game->miniGameRand->size())) return;
    const int32_t slot = (*game->miniGameRand)[static_cast<size_t>(index)];
    if (slot < 0 || slot >= SLOT_COUNT) return;
    int32_t& value = game->minigameData[static_cast<size_t>(slot)];
    // The pot's value is switched further down: 0 becomes 10 and then 11, while 1 becomes 11 and
    // then 10.
    value += ON_OFFER;
    // The place moves on from its stored value, whatever `index` was passed, and wraps from 3 to
    // 0.
    game->miniGameIndex = (game->miniGameIndex + 1) % SLOT_COUNT;
    // The pot shows its other plant on every offer.
    if (slot == FLOWER_POT) value = value == ON_OFFER ? ON_OFFER + 1 : ON_OFFER;
    SetObject();
}

void LobbyMiniGameManager::CountGameClear() {
    // A cure finished while a game is on offer leaves the count as it is, so the next three cures
    // are counted after that game is done.
    for (int32_t slot = 0; slot < SLOT_COUNT; ++slot)
        if (OnOffer(slot)) return;
    GameData* game = GameData::Instance();
    if (++game->normalCureCountForMinigame < CURES_PER_OFFER) return;
    game->normalCureCountForMinigame = 0;
    SetRandGame(game->miniGameIndex);
}

// Taking off 10 keeps the last digit, so a pot at 11 goes to 1 and still shows the same plant, now
// as new.
void LobbyMiniGameManager::SetClear() {
    for (int32_t& value : GameData::Instance()->minigameData)
        if (value > 9) value -= ON_OFFER;
    SetObject();
}

void LobbyMiniGameManager::Init() { SetObject(); }

// SetObject has two overloads, so the cast is needed to pick the one without arguments.
void LobbyMiniGameManager::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<LobbyMiniGameManager>("LobbyMiniGameManager")
        .Base<Engine::Behaviour>()
        .Field("objects", &LobbyMiniGameManager::objects)
        .Field("inputs", &LobbyMiniGameManager::inputs)
        .Field("basket", &LobbyMiniGameManager::basket)
        .Field("randArr", &LobbyMiniGameManager::randArr)
        .Method("SetObject", static_cast<void (LobbyMiniGameManager::*)()>(&LobbyMiniGameManager::SetObject))
        .Method("SetClear", &LobbyMiniGameManager::SetClear);
}
