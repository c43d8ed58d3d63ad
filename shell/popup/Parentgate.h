#pragma once

#include "engine/core/Action.h"

namespace Tovix::Module::Popup {

class PopupBase;

// Guards an action meant for adults with the kids lock, in the player's language. `onClose` runs
// whenever the gate closes (before `onSuccess` after a right answer, on the exit button, and at
// the third wrong answer).
class Parentgate {
public:
    static PopupBase* Open(Engine::Action<> onSuccess, Engine::Action<> onClose = {}, int track = 0);
};

}  // namespace Tovix::Module::Popup
