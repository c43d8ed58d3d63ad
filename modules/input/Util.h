#pragma once

namespace Tovix::Module::Input {

// Whether the pointer is over the UI; with no event system in the scene nothing is.
class Util {
public:
    static bool IsMouseOverUI();
    // An index outside the current touches asks about the mouse instead.
    static bool IsTouchOverUI(int touchIndex);
};

}  // namespace Tovix::Module::Input
