#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Prefab;
class Transform;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::StickerBook::Scripts {

class StickerBoard;
class StickerDataManager;
class StickerResourceData;
class StickerSlot;

// The carousel: an endless strip of the whole catalogue made of `cellCount` slots, which move
// from one end to the other as the strip scrolls a pitch (cellSize + cellGap) further, keeping
// their sibling order the order on screen. The strip is this object; the slots lie under
// `stickerGenRoot`.
class StickerContents : public Engine::Behaviour {
public:
    Engine::Ref<StickerDataManager> stickerDataManager;
    std::shared_ptr<StickerResourceData> stickerResourceData;
    std::shared_ptr<Engine::Prefab> stickerSlotPrf;
    Engine::Ref<StickerBoard> board;
    Engine::Ref<Engine::Transform> stickerGenRoot;
    float cellSize = 1;
    float cellGap = 0;
    int32_t cellCount = 0;
    Engine::Ref<Engine::Transform> startPos;

    void Init(Engine::Action<StickerSlot*> onPressSticker, Engine::Action<StickerSlot*> onReleaseSticker);
    void GenerateStickerSlot();
    // Recycles slots so the strip at x `criteria` is covered.
    void UpdateByPos(float criteria);
    // The leftmost slot goes to the right end, showing the sticker after the last one.
    void AddRight();
    void AddLeft();
    void SetStateByData(int32_t stickerId, StickerSlot* stickerSlot);
    // Shows `id` in the middle slot, put at world x 0, its neighbours around it; returns it.
    StickerSlot* SetCenterSticker(int32_t id);
    void RefreshSticker();
    void SortingUserInput();
    std::vector<StickerSlot*> GetSlotList() const;
    void SetTouchable(bool enable);

    float Pitch() const { return cellSize + cellGap; }
    int32_t addCount() const { return _addCount; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    int32_t CatalogueCount() const;
    void Show(StickerSlot* slot, int32_t id);

    Engine::Action<StickerSlot*> _onPressSticker;
    Engine::Action<StickerSlot*> _onReleaseSticker;
    std::vector<Engine::Ref<StickerSlot>> _slots;
    int32_t _addCount = 0;
};

}  // namespace Tovix::Module::StickerBook::Scripts
