#pragma once

#include <array>
#include <deque>
#include <functional>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

// Shared by the backend side (which writes it) and Input (which reads it); not for game code.
namespace Engine::detail {

constexpr int MOUSE_BUTTONS = 3;
constexpr size_t KEY_COUNT = static_cast<size_t>(EKeyCode::Count);

enum class EInputEvent { MouseMove, MouseButton, Wheel, TouchDown, TouchMove, TouchUp, TouchCancel, Key };

struct InputEvent {
    EInputEvent kind = EInputEvent::MouseMove;
    int id = 0;  // button, finger or key
    Vector2 position;
    float amount = 0;
    bool down = false;
};

struct Finger {
    int fingerId = 0;
    Vector2 position;
    Vector2 frameStart;  // position when this frame's sampling began
    ETouchPhase phase = ETouchPhase::Began;
    bool visible = true;            // false: hidden while multi-touch is off
    bool changedThisFrame = false;  // touched down or lifted in this frame's sampling
};

struct InputState {
    bool mousePresent = true;
    bool multiTouch = true;
    Vector2 mousePosition;
    std::array<bool, MOUSE_BUTTONS> held{}, down{}, up{};
    Vector2 wheel;
    std::array<bool, KEY_COUNT> keyHeld{}, keyDown{}, keyUp{};
    std::vector<Finger> fingers;  // in touch-down order, hidden ones included
    std::vector<Touch> touches;   // this frame's visible fingers
    int mouseFinger = -1;         // the finger the mouse follows without a mouse
    std::deque<InputEvent> queue;
    std::function<void()> frameSource;
};

InputState& State();

}  // namespace Engine::detail
