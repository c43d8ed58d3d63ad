#pragma once

#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

// What the player's pointer, fingers and keys did, sampled once at the input phase of each frame
// and unchanged until the next one. Positions are pixels with the origin at the bottom left.
class Input {
public:
    // A real pointing device: yes on the desktop, no on a phone. Without one, button 0 and the
    // mouse position follow the first finger, so direct pointer queries work on a phone too.
    static bool mousePresent();
    static Vector3 mousePosition();
    // Buttons 0 (left) and 1 (right), 2 (middle).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Wheel notches turned this frame: y away from the player positive, x to the right positive
    // (trackpads and tilting wheels; fractions from trackpads).
    static Vector2 mouseScrollDelta();
    // "Mouse ScrollWheel": a tenth per notch, as the common engines' default axis gives.
    static float GetAxis(std::string_view axisName);

    // Fingers down this frame (and those lifted this frame), in the order they touched down.
    static int touchCount();
    static Touch GetTouch(int index);
    // Off: only the first finger is seen; others that touch down while it is held never appear.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    static bool GetKeyDown(EKeyCode key);
    static bool GetKey(EKeyCode key);
    static bool GetKeyUp(EKeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
};

}  // namespace Engine
