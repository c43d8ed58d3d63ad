#pragma once

namespace Tovix::Module::Input {
class UserInput;
}

namespace Tovix::Module::StickerBook::Scripts {

// Orders touch targets by the drawing order of the sprite renderer on their own object, highest
// first (0 without one), for InputManager::SortByComparison.
struct CustomSort {
    static int Compare(Input::UserInput* x, Input::UserInput* y);
};

}  // namespace Tovix::Module::StickerBook::Scripts
