/*
 * Hit tests against the engine's current event system, looked up afresh on every call; the touch
 * test hands over to the mouse test.
 */
#include "modules/input/Util.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace Tovix::Module::Input {

bool Util::IsMouseOverUI() {
    Engine::EventSystem* system = Engine::EventSystem::current();
    return system && system->IsPointerOverGameObject();
}

bool Util::IsTouchOverUI(int touchIndex) {
    if (touchIndex < 0 || touchIndex >= Engine::Input::touchCount()) return IsMouseOverUI();
    Engine::EventSystem* system = Engine::EventSystem::current();
    // Pointers are told apart by finger id, which need not equal the touch's index.
    return system && system->IsPointerOverGameObject(Engine::Input::GetTouch(touchIndex).fingerId);
}

}  // namespace Tovix::Module::Input
