/*
 * Answers game code's questions about pointer, touches and keys from the one shared input state
 * that the backend refreshes at each input phase. Queries consume nothing, so one caller reading a
 * press does not hide it from the next. SetMultiTouchEnabled is the one call here that writes to
 * that state. Bad button numbers and touch indices get a neutral answer instead of an array
 * access.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Debug.h"
#include "engine/input/InputState.h"

namespace Engine {

namespace {

using detail::State;

constexpr float WHEEL_AXIS_PER_NOTCH = 0.1f;

bool ValidButton(int button) { return button >= 0 && button < detail::MOUSE_BUTTONS; }
// Clamps to the last slot, so a code at or past Count reads that slot's flag rather than running
// off the array.
size_t KeyIndex(EKeyCode key) { return std::min(static_cast<size_t>(key), detail::KEY_COUNT - 1); }

}  // namespace

bool Input::mousePresent() { return State().mousePresent; }
Vector3 Input::mousePosition() { return Vector3(State().mousePosition); }

bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && State().down[static_cast<size_t>(button)]; }
bool Input::GetMouseButton(int button) { return ValidButton(button) && State().held[static_cast<size_t>(button)]; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && State().up[static_cast<size_t>(button)]; }

Vector2 Input::mouseScrollDelta() { return State().wheel; }

float Input::GetAxis(std::string_view axisName) {
    // Two notches in one frame give 0.2; sideways turning (x) is left out.
    if (axisName == "Mouse ScrollWheel") return State().wheel.y * WHEEL_AXIS_PER_NOTCH;
    // Said once per name: a per-frame caller would otherwise flood the log.
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(axisName)).second)
        Debug::LogError("Input axis " + std::string(axisName) + " is not set up");
    return 0.0f;
}

int Input::touchCount() { return static_cast<int>(State().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& touches = State().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Debug::LogError("Input.GetTouch: index " + std::to_string(index) + " out of range (" +
                        std::to_string(touches.size()) + " touches)");
        // A default Touch; unlike GetAxis, the error is logged on each bad call.
        return {};
    }
    return touches[static_cast<size_t>(index)];
}

bool Input::multiTouchEnabled() { return State().multiTouch; }

void Input::SetMultiTouchEnabled(bool enabled) {
    auto& s = State();
    if (s.multiTouch == enabled) return;
    // Switching on reveals no hidden finger: visibility is settled at touch-down, so a finger
    // hidden earlier stays hidden until it lifts and lands again.
    s.multiTouch = enabled;
    if (enabled) return;
    // Off with several fingers down: the first one stays, the others vanish from the next frame.
    bool kept = false;
    for (auto& f : s.fingers) {
        if (!f.visible) continue;
        if (kept) f.visible = false;
        kept = true;
    }
}

bool Input::GetKeyDown(EKeyCode key) { return State().keyDown[KeyIndex(key)]; }
bool Input::GetKey(EKeyCode key) { return State().keyHeld[KeyIndex(key)]; }
bool Input::GetKeyUp(EKeyCode key) { return State().keyUp[KeyIndex(key)]; }

// Mouse buttons count too, and so does a finger that drives button 0 when there is no mouse.
bool Input::anyKey() {
    const auto& s = State();
    return std::any_of(s.keyHeld.begin(), s.keyHeld.end(), [](bool b) { return b; }) ||
           std::any_of(s.held.begin(), s.held.end(), [](bool b) { return b; });
}

bool Input::anyKeyDown() {
    const auto& s = State();
    return std::any_of(s.keyDown.begin(), s.keyDown.end(), [](bool b) { return b; }) ||
           std::any_of(s.down.begin(), s.down.end(), [](bool b) { return b; });
}

}  // namespace Engine
