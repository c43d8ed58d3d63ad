#pragma once

#include "engine/core/Event.h"

namespace Tovix::Module::Input {

class UserInput;

// A touch event that hands its listeners the touched component; scene files bind it by method
// name like any other event.
using UserInputEvent = Engine::Event<UserInput*>;

}  // namespace Tovix::Module::Input
