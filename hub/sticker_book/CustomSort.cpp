/*
 * Supplies a three-way comparison of touch targets, reading both drawing orders afresh on each
 * call.
 */
#include "hub/sticker_book/CustomSort.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "modules/input/UserInput.h"

namespace Tovix::Module::StickerBook::Scripts {

namespace {

int OwnDrawingOrder(const Input::UserInput* target) {
    const auto* r = target ? target->gameObject()->GetComponent<Engine::SpriteRenderer>() : nullptr;
    return r ? r->sortingOrder : 0;
}

}  // namespace

// Orders 900 and 5 give -1, so x goes first; a null target counts as 0.
int CustomSort::Compare(Input::UserInput* x, Input::UserInput* y) {
    const int a = OwnDrawingOrder(x);
    const int b = OwnDrawingOrder(y);
    if (a > b) return -1;
    if (a < b) return 1;
    return 0;
}

}  // namespace Tovix::Module::StickerBook::Scripts
