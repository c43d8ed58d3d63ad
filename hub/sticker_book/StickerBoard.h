#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "hub/sticker_book/MapStickerData.h"

namespace Engine {
class BoxCollider2D;
class Prefab;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::StickerBook::Scripts {

class Sticker;
class StickerDataManager;
class StickerResourceData;

// The stickers placed on the scene's map, as its children, kept in the store: it loads them,
// stores each placement, removes them, and renumbers their drawing orders from 10 so the sticker
// put down last lies on top.
class StickerBoard : public Engine::Behaviour {
public:
    using MapStickerData = Scripts::MapStickerData;
    static constexpr int32_t FIRST_LAYER = 10;

    struct BoardData {
        int32_t id = 0;
        std::map<int32_t, MapStickerData> stickerDataDic;
    };

    Engine::Ref<StickerDataManager> stickerDataManager;
    std::shared_ptr<StickerResourceData> resourceData;
    // Where the map's stickers may be dragged.
    Engine::Ref<Engine::BoxCollider2D> movableArea;
    std::shared_ptr<Engine::Prefab> stickerPrf;
    std::string sceneType;
    int32_t curMapId = 0;
    int32_t curLayerMinOrder = FIRST_LAYER;

    // Shows the map's placements from the store as stickers that take touches.
    void UpdateMapDataBy(int32_t mapId, Engine::Action<Sticker*> onPressSticker,
                         Engine::Action<Sticker*> onReleaseSticker);
    // Puts the sticker on the board and stores where it lies.
    void Attach(Sticker* sticker);
    // Forgets its placement and removes it.
    void Dettach(Sticker* sticker);
    // Every sticker of this map removed, on screen and in the store.
    void ResetSticker();
    // Renumbers the placed stickers' orders from 10, keeping their order, stores them again, and
    // gives the order for one more on top.
    int32_t GeneratelayerOrder();
    void SetTouchable(bool enable);

    const BoardData& CurBoardData() const { return _boardData; }
    // The placed stickers, in the order they came.
    std::vector<Sticker*> Stickers() const;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void Store(Sticker* sticker, int32_t layer);

    std::vector<Engine::Ref<Sticker>> _stickers;
    BoardData _boardData;
};

}  // namespace Tovix::Module::StickerBook::Scripts
