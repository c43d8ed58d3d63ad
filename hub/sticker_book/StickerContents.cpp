/*
 * Runs an endless carousel with a fixed set of slots. Init stores the press and release handlers,
 * builds the slots and places the strip; UpdateByPos then turns the strip's x into a count of
 * pitches and moves slots from end to end until _addCount matches. Whenever a slot takes another
 * sticker, Show gives it the catalogue entry and handlers, and SetStateByData reads its state from
 * the store and board. _slots and the sibling order under stickerGenRoot both run from left to
 * right and have to change together.
 */
#include "hub/sticker_book/StickerContents.h"

#include <cmath>

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "hub/sticker_book/CustomSort.h"
#include "hub/sticker_book/StickerBoard.h"
#include "hub/sticker_book/StickerDataManager.h"
#include "hub/sticker_book/StickerResourceData.h"
#include "hub/sticker_book/StickerSlot.h"
#include "modules/input/InputManager.h"

namespace Tovix::Module::StickerBook::Scripts {

using Engine::Vector3;
using State = StickerBookEnum::StickerState;

// Without a catalogue the count is 0, which makes the callers return before they take a remainder
// by it.
int32_t StickerContents::CatalogueCount() const { return stickerResourceData ? stickerResourceData->Count() : 0; }

void StickerContents::Show(StickerSlot* slot, int32_t id) {
    if (!slot || !stickerResourceData) return;
    const StickerResourceData::Info* info = stickerResourceData->Find(id);
    if (!info) return;
    // Init comes first, then the state read from the store. An id the catalogue lacks returns
    // above and leaves the slot showing what it had.
    slot->Init(*info, _onPressSticker, _onReleaseSticker);
    SetStateByData(id, slot);
    slot->gameObject()->SetName(std::to_string(id));
}

void StickerContents::Init(Engine::Action<StickerSlot*> onPressSticker, Engine::Action<StickerSlot*> onReleaseSticker) {
    // The handlers are stored before the slots are generated, because Show hands them to each
    // slot.
    _onPressSticker = std::move(onPressSticker);
    _onReleaseSticker = std::move(onReleaseSticker);
    GenerateStickerSlot();
    SortingUserInput();
    const float startX = startPos ? startPos->position().x : transform()->position().x;
    Vector3 p = transform()->position();
    p.x = startX;
    transform()->SetPosition(p);
    UpdateByPos(startX);
}

void StickerContents::GenerateStickerSlot() {
    const int32_t n = CatalogueCount();
    Engine::Transform* root = stickerGenRoot.Get();
    if (n == 0 || !root || !stickerSlotPrf) return;
    for (int32_t i = 0; i < cellCount; ++i) {
        Engine::GameObject* made = Engine::Instantiate(stickerSlotPrf, root);
        auto* slot = made ? made->GetComponent<StickerSlot>() : nullptr;
        if (!slot) continue;
        made->transform()->SetLocalPosition(Vector3(Pitch() * static_cast<float>(i), 0, 0));
        // Sticker 0 falls in the middle cell. With 7 cells and 15 stickers, cell 0 shows (0 + 15 -
        // 3) % 15 = 12 and cell 3 shows 0. Adding n keeps the sum from going negative while half
        // the cells do not exceed the catalogue.
        Show(slot, (i + n - cellCount / 2) % n);
        _slots.emplace_back(slot);
    }
}

void StickerContents::UpdateByPos(float criteria) {
    // Rounding down, not towards zero, keeps the steps even on both sides of 0. With a pitch of 2,
    // x = -3 gives -2, so from a count of 0 two slots go to the right end; x = 2.5 gives 1, so one
    // goes to the left. The pitch must not be 0.
    const auto a = static_cast<int32_t>(std::floor(criteria / Pitch()));
    // A copy, because _addCount changes inside the loops whose length it sets.
    const int32_t b = _addCount;
    if (a < b) {
        for (int32_t i = 0; i < b - a; ++i) {
            AddRight();
            --_addCount;
        }
    } else if (a > b) {
        for (int32_t i = 0; i < a - b; ++i) {
            ++_addCount;
            AddLeft();
        }
    }
}

void StickerContents::AddRight() {
    const int32_t n = CatalogueCount();
    if (_slots.size() < 2 || n == 0) return;
    StickerSlot* first = _slots.front().Get();
    StickerSlot* last = _slots.back().Get();
    if (!first || !last) return;
    Vector3 p = first->transform()->localPosition();
    p.x = last->transform()->localPosition().x + Pitch();
    first->transform()->SetLocalPosition(p);
    // Wraps at the catalogue's end: with 15 stickers, 14 is followed by 0.
    Show(first, (last->Id() + 1) % n);
    first->transform()->SetAsLastSibling();
    _slots.erase(_slots.begin());
    _slots.emplace_back(first);
}

void StickerContents::AddLeft() {
    const int32_t n = CatalogueCount();
    if (_slots.size() < 2 || n == 0) return;
    StickerSlot* first = _slots.front().Get();
    StickerSlot* last = _slots.back().Get();
    if (!first || !last) return;
    Vector3 p = last->transform()->localPosition();
    p.x = first->transform()->localPosition().x - Pitch();
    last->transform()->SetLocalPosition(p);
    // Adding n before the remainder wraps the other way: with 15 stickers, 0 is preceded by 14.
    Show(last, (first->Id() + n - 1) % n);
    last->transform()->SetAsFirstSibling();
    _slots.pop_back();
    _slots.insert(_slots.begin(), Engine::Ref<StickerSlot>(last));
}

void StickerContents::SetStateByData(int32_t stickerId, StickerSlot* stickerSlot) {
    if (!stickerSlot) return;
    StickerDataManager* store = stickerDataManager.Get();
    const StickerBoard* map = board.Get();
    // A sticker not owned stays Empty. An owned one is Used if it is attached on this board's map
    // and Basic otherwise, so one placed on another map still shows as Basic here.
    State state = State::Empty;
    if (store && store->IsOwn(stickerId))
        state = map && store->IsAttaced(stickerId, map->CurBoardData().id) ? State::Used : State::Basic;
    stickerSlot->SetState(state);
    SortingUserInput();
}

StickerSlot* StickerContents::SetCenterSticker(int32_t id) {
    Engine::Transform* root = stickerGenRoot.Get();
    const int32_t n = CatalogueCount();
    if (!root || root->childCount() == 0 || n == 0) return nullptr;
    const int c = root->childCount();
    const int m = c / 2;
    Engine::Transform* middle = root->GetChild(m);
    // Every slot moves by the same amount, which keeps the pitch between them while the middle one
    // lands on x 0. The strip's own position and _addCount stay as they are.
    const float shift = -middle->position().x;
    for (Engine::Transform* child : std::vector<Engine::Transform*>(root->children())) {
        Vector3 p = child->position();
        p.x += shift;
        child->SetPosition(p);
    }
    for (int k = 0; k < c; ++k) {
        // Child k shows the sticker k - m places from `id`. With 7 slots, 15 stickers and id 1,
        // the ids run 13, 14, 0, 1, 2, 3, 4. The second wrap covers a negative remainder, which
        // C++ gives for a negative sum.
        const int32_t shown = ((id + k + n - m) % n + n) % n;
        Show(root->GetChild(k)->gameObject()->GetComponent<StickerSlot>(), shown);
    }
    return middle->gameObject()->GetComponent<StickerSlot>();
}

void StickerContents::RefreshSticker() {
    // Reads each slot's state again without changing which sticker it shows; needed after
    // ownership or placement changes in the store.
    for (StickerSlot* slot : GetSlotList()) SetStateByData(slot->Id(), slot);
}

void StickerContents::SortingUserInput() { Input::InputManager::Instance()->SortByComparison(CustomSort::Compare); }

// Leaves out references that no longer resolve, so callers can use each pointer unchecked. The
// list is a copy and stays valid while slots are recycled.
std::vector<StickerSlot*> StickerContents::GetSlotList() const {
    std::vector<StickerSlot*> slots;
    for (const auto& s : _slots)
        if (s) slots.push_back(s.Get());
    return slots;
}

void StickerContents::SetTouchable(bool enable) {
    for (StickerSlot* slot : GetSlotList()) slot->SetToucahble(enable);
}

void StickerContents::RegisterType(Engine::TypeRegistry& registry) {
    // The handlers, _slots and _addCount are not registered, as they are built up at run time from
    // Init onwards.
    registry.Register<StickerContents>("StickerContents")
        .Base<Engine::Behaviour>()
        .Field("stickerDataManager", &StickerContents::stickerDataManager)
        .Field("stickerResourceData", &StickerContents::stickerResourceData)
        .Field("stickerSlotPrf", &StickerContents::stickerSlotPrf)
        .Field("board", &StickerContents::board)
        .Field("stickerGenRoot", &StickerContents::stickerGenRoot)
        .Field("cellSize", &StickerContents::cellSize)
        .Field("cellGap", &StickerContents::cellGap)
        .Field("cellCount", &StickerContents::cellCount)
        .Field("startPos", &StickerContents::startPos);
}

}  // namespace Tovix::Module::StickerBook::Scripts
