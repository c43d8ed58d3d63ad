/*
 * Turns calls and play scripts into input events spread over coming frames. Callers append
 * closures to a shared queue of frames, and two hooks drain it: the platform step takes one frame
 * off the front and runs its app events, then the input system's frame source runs the rest of
 * that same frame. A loaded script is stepped just before the frame is taken, so lines that fall
 * due can still land in it. Install connects both hooks; until then events just pile up. The
 * queue, the current frame, the script and the world conversion live in one static state that
 * Reset clears.
 */
#include "engine/platform/headless/HeadlessInput.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputModule.h"
#include "engine/platform/headless/InputScript.h"

namespace Engine::Headless {

namespace {

// What a queued change is about; one change per channel per frame.
struct Channel {
    // The id tells fingers and keys apart; Mouse, Wheel and App leave it at 0, so two mouse
    // buttons share a channel and can't change in the same frame.
    enum EKind { Mouse, Finger, Key, Wheel, App } kind;
    int id = 0;
    bool operator==(const Channel&) const = default;
};

struct Item {
    Channel channel;
    std::function<void()> run;
};

struct QueuedFrame {
    std::vector<Item> items;
    bool sealed = false;  // an idle frame: nothing joins it
};

struct HeadlessInputState {
    std::deque<QueuedFrame> queue;
    QueuedFrame current;  // taken off the queue at this frame's platform step
    std::optional<InputScript> script;
    std::function<Vector2(const Vector3&)> worldToScreen;
};

HeadlessInputState& S() {
    static HeadlessInputState state;
    return state;
}

// Looks at the last frame alone, so an event can't land in an earlier frame than one queued before
// it. Finger 0 down, finger 0 moved, then finger 1 down makes two frames, with finger 1 joining
// the move.
void Enqueue(Channel channel, std::function<void()> run) {
    auto& q = S().queue;
    const bool fits =
        !q.empty() && !q.back().sealed &&
        std::none_of(q.back().items.begin(), q.back().items.end(), [&](const Item& i) { return i.channel == channel; });
    if (!fits) q.emplace_back();
    q.back().items.push_back({channel, std::move(run)});
}

// On a screen 720 high, y 100 from the top becomes 620. The height is read when the event is
// queued, so a later resize doesn't change the point.
Vector2 FromTopLeft(Vector2 p) { return {p.x, static_cast<float>(Screen::height()) - p.y}; }

bool IsApp(const Item& i) { return i.channel.kind == Channel::App; }

void PlatformStep() {
    HeadlessInputState& s = S();
    if (s.script) s.script->Step(Time::unscaledTimeAsDouble());
    // Drops what a frame without an input feed left behind, so old events aren't delivered in this
    // one.
    s.current = {};
    if (!s.queue.empty()) {
        s.current = std::move(s.queue.front());
        s.queue.pop_front();
    }
    for (const Item& i : s.current.items)
        if (IsApp(i)) i.run();
}

void FeedFrame() {
    HeadlessInputState& s = S();
    for (const Item& i : s.current.items)
        if (!IsApp(i)) i.run();
    // Emptied once fed, so a second feed before the next platform step delivers nothing twice.
    s.current = {};
}

using EPointer = HeadlessInput::EPointerAction;

// Mouse or finger is settled here, when the event is queued, while the position is asked for when
// the closure runs. The mouse is moved to the point before its button changes, so the click
// happens there; a plain move leaves the button as it is.
void PointerWhere(EPointer what, std::function<std::optional<Vector2>()> where) {
    if (Input::mousePresent()) {
        Enqueue({Channel::Mouse}, [what, where = std::move(where)] {
            const std::optional<Vector2> at = where();
            if (!at) return;
            InputBackend::MouseMove(*at);
            if (what != EPointer::Move) InputBackend::MouseButton(0, what == EPointer::Press);
        });
        return;
    }
    Enqueue({Channel::Finger, 0}, [what, where = std::move(where)] {
        const std::optional<Vector2> at = where();
        if (!at) return;
        switch (what) {
            case EPointer::Press:
                InputBackend::TouchDown(0, *at);
                break;
            case EPointer::Move:
                InputBackend::TouchMove(0, *at);
                break;
            case EPointer::Release:
                InputBackend::TouchUp(0, *at);
                break;
        }
    });
}

void Pointer(EPointer what, Vector2 bottomLeft) {
    PointerWhere(what, [bottomLeft]() -> std::optional<Vector2> { return bottomLeft; });
}

// Converts at once, so the point stays where the object was at the time of the call; PointerAt is
// the way to follow something that moves. The result already has its origin at the bottom left and
// skips FromTopLeft.
void PointerWorld(EPointer what, const Vector3& world) {
    if (!S().worldToScreen) {
        Debug::LogError("HeadlessInput: no world-to-screen conversion set; world point ignored");
        return;
    }
    Pointer(what, S().worldToScreen(world));
}

}  // namespace

void HeadlessInput::Install() {
    // A second hook would take two frames off the queue in one frame of the game, and the events
    // of the first would be lost to input.
    static bool installed = false;
    if (installed) return;
    installed = true;
    InstallInput();
    InputBackend::SetFrameSource(FeedFrame);
    FrameLoop::AddHook(EFramePhase::Platform, HookPlace::HEADLESS_INPUT, "headless.input", PlatformStep);
    RegisterReset("headless.input", Reset);
}

void HeadlessInput::Press(Vector2 screenPoint) { Pointer(EPointer::Press, FromTopLeft(screenPoint)); }
void HeadlessInput::Move(Vector2 screenPoint) { Pointer(EPointer::Move, FromTopLeft(screenPoint)); }
void HeadlessInput::Release(Vector2 screenPoint) { Pointer(EPointer::Release, FromTopLeft(screenPoint)); }
void HeadlessInput::PressWorld(const Vector3& worldPoint) { PointerWorld(EPointer::Press, worldPoint); }
void HeadlessInput::MoveWorld(const Vector3& worldPoint) { PointerWorld(EPointer::Move, worldPoint); }
void HeadlessInput::ReleaseWorld(const Vector3& worldPoint) { PointerWorld(EPointer::Release, worldPoint); }

void HeadlessInput::PointerAt(EPointerAction action, std::function<std::optional<Vector2>()> where) {
    PointerWhere(action, std::move(where));
}

void HeadlessInput::SetWorldToScreen(std::function<Vector2(const Vector3&)> worldToScreen) {
    S().worldToScreen = std::move(worldToScreen);
}

void HeadlessInput::MousePress(Vector2 screenPoint, int button) {
    const Vector2 p = FromTopLeft(screenPoint);
    Enqueue({Channel::Mouse}, [p, button] {
        InputBackend::MouseMove(p);
        InputBackend::MouseButton(button, true);
    });
}

void HeadlessInput::MouseMove(Vector2 screenPoint) {
    const Vector2 p = FromTopLeft(screenPoint);
    Enqueue({Channel::Mouse}, [p] { InputBackend::MouseMove(p); });
}

void HeadlessInput::MouseRelease(Vector2 screenPoint, int button) {
    const Vector2 p = FromTopLeft(screenPoint);
    Enqueue({Channel::Mouse}, [p, button] {
        InputBackend::MouseMove(p);
        InputBackend::MouseButton(button, false);
    });
}

void HeadlessInput::Wheel(float notches, float notchesRight) {
    Enqueue({Channel::Wheel}, [notches, notchesRight] { InputBackend::MouseWheel(notches, notchesRight); });
}

void HeadlessInput::SetMousePresent(bool present) { InputBackend::SetMousePresent(present); }

void HeadlessInput::TouchBegin(int fingerId, Vector2 screenPoint) {
    const Vector2 p = FromTopLeft(screenPoint);
    Enqueue({Channel::Finger, fingerId}, [fingerId, p] { InputBackend::TouchDown(fingerId, p); });
}

void HeadlessInput::TouchMove(int fingerId, Vector2 screenPoint) {
    const Vector2 p = FromTopLeft(screenPoint);
    Enqueue({Channel::Finger, fingerId}, [fingerId, p] { InputBackend::TouchMove(fingerId, p); });
}

void HeadlessInput::TouchEnd(int fingerId, Vector2 screenPoint) {
    const Vector2 p = FromTopLeft(screenPoint);
    Enqueue({Channel::Finger, fingerId}, [fingerId, p] { InputBackend::TouchUp(fingerId, p); });
}

void HeadlessInput::TouchCancel(int fingerId) {
    Enqueue({Channel::Finger, fingerId}, [fingerId] { InputBackend::TouchCancel(fingerId); });
}

void HeadlessInput::KeyDown(EKeyCode key) {
    Enqueue({Channel::Key, static_cast<int>(key)}, [key] { InputBackend::Key(key, true); });
}

void HeadlessInput::KeyUp(EKeyCode key) {
    Enqueue({Channel::Key, static_cast<int>(key)}, [key] { InputBackend::Key(key, false); });
}

// Both calls use the same key channel, so the release can't join the frame of the press and opens
// the next one.
void HeadlessInput::KeyPress(EKeyCode key) {
    KeyDown(key);
    KeyUp(key);
}

// Shares its channel with Resume, so a pause and the resume after it arrive in different frames.
// Touches queued in the same frame are fed after the pause.
void HeadlessInput::Pause() {
    Enqueue({Channel::App}, [] { Application::NotifyPause(true); });
}

void HeadlessInput::Resume() {
    Enqueue({Channel::App}, [] { Application::NotifyPause(false); });
}

// Sealed frames take no events, so whatever is queued next comes after them. A count of zero or
// less adds none.
void HeadlessInput::Idle(int frames) {
    for (int i = 0; i < frames; ++i) S().queue.push_back({{}, true});
}

// Counts neither the frame being delivered nor script lines that haven't fallen due yet.
int HeadlessInput::queuedFrames() { return static_cast<int>(S().queue.size()); }

// Parses before touching the state, so a bad script leaves an earlier one loaded. Replacing a
// script frees its state; pointer events it had already queued then find it gone and feed nothing.
bool HeadlessInput::LoadScript(std::string_view text, std::string* error) {
    std::string why;
    std::optional<InputScript> script = InputScript::Parse(text, why);
    if (!script) {
        Debug::LogError(why);
        if (error) *error = why;
        return false;
    }
    S().script = std::move(script);
    return true;
}

double HeadlessInput::scriptEnd() { return S().script ? S().script->lastTime() : 0; }

bool HeadlessInput::CheckScript(std::string_view text, std::string* error) {
    std::string why;
    const bool good = InputScript::Parse(text, why).has_value();
    // Written on success too, which leaves the caller's string empty.
    if (error) *error = why;
    return good;
}

bool HeadlessInput::scriptEnded() { return S().script && S().script->ended(); }

std::string HeadlessInput::scriptFailure() { return S().script ? S().script->failure() : std::string(); }

bool HeadlessInput::LoadScriptFile(const std::string& path, std::string* error) {
    // With an error code, is_directory returns false for a missing path instead of throwing, and
    // the failed open below reports it.
    std::error_code ec;
    std::ifstream in;
    std::string why;
    // A folder opens like a file and reads as an empty script.
    if (std::filesystem::is_directory(path, ec)) {
        why = "\"" + path + "\" is a folder, not a script";
    } else if (in.open(path); !in) {
        why = "cannot read \"" + path + "\"";
    }
    if (!why.empty()) {
        const std::string message = "input script: " + why;
        Debug::LogError(message);
        if (error) *error = message;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadScript(text.str(), error);
}

// Leaves Install's guard set, so the hook and frame source are not registered a second time. Mouse
// presence isn't part of this state and stays as it was.
void HeadlessInput::Reset() {
    HeadlessInputState& s = S();
    s.queue.clear();
    s.current = {};
    s.script.reset();
    s.worldToScreen = nullptr;
}

}  // namespace Engine::Headless
