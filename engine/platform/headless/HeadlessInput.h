#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine::Headless {

// Scripted input for the headless backend. Every call queues a state for a coming frame: the
// first call goes to the next frame, and a call for a pointer, finger or key that already has
// something queued in the last frame of the queue starts a new frame. So Press, Move, Move,
// Release are four frames, and two fingers touching down together are one. Screen points are
// pixels with the origin at the top left, as in a PNG; world points go through the conversion
// set with SetWorldToScreen.
class HeadlessInput {
public:
    // Installs the engine's input and hands it this queue. Calling it again changes nothing.
    static void Install();

    // The pointer: the mouse when one is present, else finger 0.
    static void Press(Vector2 screenPoint);
    static void Move(Vector2 screenPoint);
    static void Release(Vector2 screenPoint);
    static void PressWorld(const Vector3& worldPoint);
    static void MoveWorld(const Vector3& worldPoint);
    static void ReleaseWorld(const Vector3& worldPoint);
    // World point to screen pixels, origin bottom left (a camera's world-to-screen).
    static void SetWorldToScreen(std::function<Vector2(const Vector3&)> worldToScreen);
    // The pointer at a point found in the frame it is fed (pixels, origin bottom left), for what
    // moves meanwhile; when `where` finds none, that frame feeds nothing for the pointer.
    enum class EPointerAction { Press, Move, Release };
    static void PointerAt(EPointerAction action, std::function<std::optional<Vector2>()> where);

    static void MousePress(Vector2 screenPoint, int button = 0);
    static void MouseMove(Vector2 screenPoint);
    static void MouseRelease(Vector2 screenPoint, int button = 0);
    // Notches away from the player (positive) or toward, and sideways to the right (a trackpad).
    static void Wheel(float notches, float notchesRight = 0);
    // At once, not queued: it decides where the pointer calls above go.
    static void SetMousePresent(bool present);

    static void TouchBegin(int fingerId, Vector2 screenPoint);
    static void TouchMove(int fingerId, Vector2 screenPoint);
    static void TouchEnd(int fingerId, Vector2 screenPoint);
    static void TouchCancel(int fingerId);

    static void KeyDown(EKeyCode key);
    static void KeyUp(EKeyCode key);
    // Down in one frame, up in the next.
    static void KeyPress(EKeyCode key);
    // The phone's back key.
    static void Back() { KeyPress(EKeyCode::Escape); }

    // The app goes to the background / comes back, delivered at the frame's platform step.
    static void Pause();
    static void Resume();
    // Frames in which nothing new happens (a held finger stays, stationary).
    static void Idle(int frames = 1);
    static int queuedFrames();

    // A play script (InputScript.h gives its lines): each line's touches are queued at the first
    // frame whose real time reaches the line's time, waits hold the lines after them back. A bad
    // line loads nothing and says which line it was.
    static bool LoadScript(std::string_view text, std::string* error = nullptr);
    static bool LoadScriptFile(const std::string& path, std::string* error = nullptr);
    // The time of the loaded script's latest line; 0 with no script.
    static double scriptEnd();
    // Reads a script without queueing or logging anything (the asset checker's test).
    static bool CheckScript(std::string_view text, std::string* error = nullptr);
    // The loaded script reached its "end" line.
    static bool scriptEnded();
    // Empty while the loaded script goes well (or none is loaded); else what failed, with its line.
    static std::string scriptFailure();

    static void Reset();
};

}  // namespace Engine::Headless
