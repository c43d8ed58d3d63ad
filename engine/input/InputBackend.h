#pragma once

#include <functional>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace Engine {

// The platform side of input. A backend reports what the devices did, as it happens (pixels,
// origin bottom left); the input phase of the next frame applies what was reported since the
// last one. Moves coalesce to the last. A press or release is seen where it happened: what the
// same button, finger or key reports after it waits for the next frame, so a tap shorter than a
// frame is still a press in one frame and a release in the next.
class InputBackend {
public:
    // Takes effect at once. Going without a mouse releases its buttons silently.
    static void SetMousePresent(bool present);
    static void MouseMove(Vector2 position);
    static void MouseButton(int button, bool down);
    // Notches away from the player (positive) or toward; `notchesRight` sideways, to the right
    // positive (a trackpad or a tilting wheel). Trackpads report fractions of a notch.
    static void MouseWheel(float notches, float notchesRight = 0);
    static void TouchDown(int fingerId, Vector2 position);
    static void TouchMove(int fingerId, Vector2 position);
    static void TouchUp(int fingerId, Vector2 position);
    static void TouchCancel(int fingerId);
    static void Key(EKeyCode key, bool down);

    // A backend that hands its events over a frame at a time (the headless script) is asked
    // for them here, at the start of every sampling.
    static void SetFrameSource(std::function<void()> source);

    // Engine side: the input phase.
    static void Sample();
    // The app went to the background: fingers are gone, buttons and keys up, without events.
    static void DropAll();
    static void Reset();
};

}  // namespace Engine
