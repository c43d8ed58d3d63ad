/*
 * Keeps one map's stickers on screen in step with the store that remembers them. UpdateMapDataBy
 * sets the current map and builds its stickers from saved data; after that Attach, Dettach and
 * GeneratelayerOrder change the scene and the store together, under curMapId. That id must
 * therefore be right before any of them runs. The list of placed stickers holds references that
 * can lapse, so most loops go through Stickers(), which drops the dead ones.
 */
#include "hub/sticker_book/StickerBoard.h"

#include <algorithm>

#include "engine/assets/Instantiate.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "hub/sticker_book/Sticker.h"
#include "hub/sticker_book/StickerDataManager.h"
#include "hub/sticker_book/StickerResourceData.h"
#include "modules/input/UserInput.h"

namespace Tovix::Module::StickerBook::Scripts {

using Engine::Vector3;

// Adds to the placed stickers without removing earlier ones, so it expects an empty board. Without
// a store, catalogue or prefab it still switches the map id and empties the board data, but places
// nothing.
void StickerBoard::UpdateMapDataBy(int32_t mapId, Engine::Action<Sticker*> onPressSticker,
                                   Engine::Action<Sticker*> onReleaseSticker) {
    Engine::Debug::Log(Engine::Format("sticker map {0}", mapId));
    curMapId = mapId;
    _boardData = BoardData{mapId, {}};
    StickerDataManager* store = stickerDataManager.Get();
    if (!store || !resourceData || !stickerPrf) return;
    for (const MapStickerData& data : store->GetAttachedStickerByMap(mapId)) {
        // Recorded before the catalogue lookup, so an id the catalogue lacks stays in the board
        // data though no sticker appears.
        _boardData.stickerDataDic[data.id] = data;
        const StickerResourceData::Info* info = resourceData->Find(data.id);
        if (!info) continue;
        Engine::GameObject* made =
            Engine::Instantiate(stickerPrf, data.position, Engine::Quaternion::identity(), transform());
        auto* sticker = made ? made->GetComponent<Sticker>() : nullptr;
        if (!sticker) continue;
        sticker->Init(*info, sceneType, onPressSticker, onReleaseSticker, movableArea.Get());
        // A running maximum despite its name: layers 3, 7 and 5 leave it at 7 or at its earlier
        // value if that was higher.
        curLayerMinOrder = std::max(curLayerMinOrder, data.layerOrder);
        // Must follow Init, which puts the sticker at MAX_LAYER_ORDER.
        sticker->SetLayer(data.layerOrder);
        // Mirroring goes on the picture child and size on the sticker itself, the same split that
        // Store reads back when saving.
        if (Engine::SpriteRenderer* r = sticker->picture.Get())
            r->transform()->SetLocalScale(data.xFlip ? Vector3(-1, 1, 1) : Vector3(1, 1, 1));
        made->transform()->SetLocalScale(data.scale);
        made->SetName(std::to_string(data.id));
        if (Input::UserInput* touch = sticker->userInput.Get()) touch->SetInteractable(true);
        _stickers.emplace_back(sticker);
    }
}

void StickerBoard::Store(Sticker* sticker, int32_t layer) {
    StickerDataManager* store = stickerDataManager.Get();
    if (!store) return;
    const Engine::Transform* t = sticker->transform();
    store->Attach(curMapId, sticker->Id(), t->position(), t->localScale(), layer, sticker->IsMirrored());
}

// Also serves a sticker that is already on the board and was moved: its saved entry is written
// again and it is not listed twice.
void StickerBoard::Attach(Sticker* sticker) {
    if (!sticker) return;
    // Comes before Store because the saved scale is local, and so depends on the parent.
    sticker->transform()->SetParent(transform(), true);
    if (Input::UserInput* touch = sticker->userInput.Get()) touch->SetInteractable(true);
    Store(sticker, sticker->Layer());
    if (std::find(_stickers.begin(), _stickers.end(), sticker) == _stickers.end()) _stickers.emplace_back(sticker);
}

// The id is read and the list entry erased while the sticker still exists; destruction comes last.
void StickerBoard::Dettach(Sticker* sticker) {
    if (!sticker) return;
    if (StickerDataManager* store = stickerDataManager.Get()) store->Dettach(curMapId, sticker->Id());
    std::erase(_stickers, Engine::Ref<Sticker>(sticker));
    Engine::Destroy(sticker->gameObject());
}

// Clears the map's saved stickers as well as those on screen, so it is not a way to merely unload
// a map.
void StickerBoard::ResetSticker() {
    for (Sticker* sticker : Stickers()) Engine::Destroy(sticker->gameObject());
    _stickers.clear();
    if (StickerDataManager* store = stickerDataManager.Get()) store->RemoveMapStickerInfo(curMapId);
}

// Renumbers the placed stickers without gaps, keeping their stacking, and saves each one. Orders
// 4, 900, 4 become FIRST_LAYER, FIRST_LAYER + 2 and FIRST_LAYER + 1; the result, FIRST_LAYER + 3,
// is the next free order.
int32_t StickerBoard::GeneratelayerOrder() {
    std::vector<Sticker*> placed = Stickers();
    Engine::Debug::Log(Engine::Format("placed stickers: {0}", placed.size()));
    // A stable sort keeps stickers of equal order in list order, so ties do not swap between
    // calls.
    std::stable_sort(placed.begin(), placed.end(), [](Sticker* a, Sticker* b) { return a->Layer() < b->Layer(); });
    int32_t layer = FIRST_LAYER;
    for (Sticker* sticker : placed) {
        sticker->SetLayer(layer);
        Store(sticker, layer);
        ++layer;
    }
    return layer;
}

void StickerBoard::SetTouchable(bool enable) {
    for (Sticker* sticker : Stickers())
        if (Input::UserInput* touch = sticker->userInput.Get()) touch->SetInteractable(enable);
}

// Returns a separate list, so callers may sort it or destroy its stickers without disturbing
// _stickers. The pointers do not own anything and should not be kept.
std::vector<Sticker*> StickerBoard::Stickers() const {
    std::vector<Sticker*> live;
    for (const Engine::Ref<Sticker>& s : _stickers)
        if (s) live.push_back(s.Get());
    return live;
}

// The placed stickers and board data are not registered, as UpdateMapDataBy builds them at run
// time.
void StickerBoard::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<StickerBoard>("StickerBoard")
        .Base<Engine::Behaviour>()
        .Field("stickerDataManager", &StickerBoard::stickerDataManager)
        .Field("resourceData", &StickerBoard::resourceData)
        .Field("movableArea", &StickerBoard::movableArea)
        .Field("stickerPrf", &StickerBoard::stickerPrf)
        .Field("sceneType", &StickerBoard::sceneType)
        .Field("curMapId", &StickerBoard::curMapId);
}

}  // namespace Tovix::Module::StickerBook::Scripts
