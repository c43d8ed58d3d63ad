/*
 * Turns device reports into the per-frame state that Input reads. The reporting calls only append
 * to a queue; Sample then clears the last frame's edges, applies the queue, builds the touch list
 * and lets a finger stand in for the mouse. At most one press or release per channel is applied in
 * a frame, and the rest of that channel stays queued in order. SetMousePresent, DropAll and Reset
 * bypass the queue and change the state at once.
 */
#include "engine/input/InputBackend.h"

#include <algorithm>

#include "engine/input/InputState.h"

namespace Engine {

using detail::EInputEvent;
using detail::Finger;
using detail::InputEvent;
using detail::InputState;

namespace detail {
InputState& State() {
    // Built on first use, so callers need not care about the initialization order of other
    // statics.
    static InputState state;
    return state;
}
}  // namespace detail

namespace {

InputState& S() { return detail::State(); }

// Events of one channel stay in order; a channel that has to wait holds back its later events.
struct Channel {
    int kind;  // 0 mouse, 1 finger, 2 key, 3 wheel
    int id;
    bool operator==(const Channel&) const = default;
};

// The kind keeps finger 1 and key 1 apart. Mouse moves and all buttons share one channel, so
// pressing left and then right within a frame shows the right press one frame later.
Channel ChannelOf(const InputEvent& e) {
    switch (e.kind) {
        case EInputEvent::TouchDown:
        case EInputEvent::TouchMove:
        case EInputEvent::TouchUp:
        case EInputEvent::TouchCancel:
            return {1, e.id};
        case EInputEvent::Key:
            return {2, e.id};
        case EInputEvent::Wheel:
            return {3, 0};
        default:
            return {0, 0};
    }
}

Finger* FindFinger(int fingerId) {
    for (Finger& f : S().fingers)
        if (f.fingerId == fingerId) return &f;
    return nullptr;
}

// A lifted finger stays in the list until the next BeginFrame, so searches can still meet it.
bool IsLifted(const Finger& f) { return f.phase == ETouchPhase::Ended || f.phase == ETouchPhase::Canceled; }

bool AnyVisibleFingerDown() {
    return std::any_of(S().fingers.begin(), S().fingers.end(),
                       [](const Finger& f) { return f.visible && !IsLifted(f); });
}

enum class EApplied {
    Done,
    Changed,  // a button, finger or key went down or up: the rest of its channel waits
};

// A press is seen where it happened: whatever its channel reports after it in the same frame
// (moves, the release of a short tap) comes in the next frame.
EApplied Apply(const InputEvent& e) {
    InputState& s = S();
    switch (e.kind) {
        case EInputEvent::MouseMove:
            if (s.mousePresent) s.mousePosition = e.position;
            return EApplied::Done;
        case EInputEvent::MouseButton: {
            // Without a mouse, button 0 belongs to FollowFirstFinger, so button reports are
            // dropped here.
            if (!s.mousePresent || e.id < 0 || e.id >= detail::MOUSE_BUTTONS) return EApplied::Done;
            const auto b = static_cast<size_t>(e.id);
            // A repeated report makes no second edge and does not hold back the channel.
            if (s.held[b] == e.down) return EApplied::Done;
            s.held[b] = e.down;
            (e.down ? s.down : s.up)[b] = true;
            return EApplied::Changed;
        }
        case EInputEvent::Wheel:
            // Wheel reports never make their channel wait, so a frame's turns add up: 0.25 and 0.5
            // give 0.75. The sideways part travels in position.x.
            s.wheel.y += e.amount;
            s.wheel.x += e.position.x;
            return EApplied::Done;
        case EInputEvent::TouchDown: {
            if (Finger* f = FindFinger(e.id)) {
                f->position = e.position;  // a repeated touch-down of a finger that is down
                return EApplied::Done;
            }
            Finger f;
            f.fingerId = e.id;
            f.position = f.frameStart = e.position;
            f.phase = ETouchPhase::Began;
            // Decided once, at touch-down: a finger hidden here stays hidden even after the first
            // one lifts. A visible finger that lifted earlier in this frame no longer blocks a new
            // one.
            f.visible = s.multiTouch || !AnyVisibleFingerDown();
            f.changedThisFrame = true;
            s.fingers.push_back(f);
            return EApplied::Changed;
        }
        case EInputEvent::TouchMove:
            if (Finger* f = FindFinger(e.id); f && !IsLifted(*f)) f->position = e.position;
            return EApplied::Done;
        case EInputEvent::TouchUp:
        case EInputEvent::TouchCancel: {
            Finger* f = FindFinger(e.id);
            if (!f || IsLifted(*f)) return EApplied::Done;
            // A cancel carries no position, so the finger keeps its last known one.
            if (e.kind == EInputEvent::TouchUp) f->position = e.position;
            f->phase = e.kind == EInputEvent::TouchUp ? ETouchPhase::Ended : ETouchPhase::Canceled;
            f->changedThisFrame = true;
            return EApplied::Changed;
        }
        case EInputEvent::Key: {
            if (e.id < 0 || static_cast<size_t>(e.id) >= detail::KEY_COUNT) return EApplied::Done;
            const auto k = static_cast<size_t>(e.id);
            if (s.keyHeld[k] == e.down) return EApplied::Done;
            s.keyHeld[k] = e.down;
            (e.down ? s.keyDown : s.keyUp)[k] = true;
            return EApplied::Changed;
        }
    }
    return EApplied::Done;
}

// Only the edges and the wheel are cleared; held buttons and keys last until a release arrives.
void BeginFrame() {
    InputState& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.wheel = Vector2::zero;
    // Must come before the phase reset below, which would turn a lifted finger back into a
    // stationary one. It also frees the id for a touch-down that waited behind the lift.
    std::erase_if(s.fingers, IsLifted);
    for (Finger& f : s.fingers) {
        f.frameStart = f.position;
        f.phase = ETouchPhase::Stationary;
        f.changedThisFrame = false;
    }
}

// Example: a key reported down, up, down within one frame is pressed in this frame, released in
// the next and pressed again in the third.
void ApplyQueue() {
    InputState& s = S();
    // Runs every frame: the lists keep their storage, so a steady frame allocates nothing.
    static std::vector<Channel> waiting;
    static std::deque<InputEvent> kept;
    waiting.clear();
    kept.clear();
    for (const InputEvent& e : s.queue) {
        const Channel c = ChannelOf(e);
        if (std::find(waiting.begin(), waiting.end(), c) != waiting.end()) {
            kept.push_back(e);
            continue;
        }
        if (Apply(e) == EApplied::Changed) waiting.push_back(c);
    }
    s.queue.swap(kept);
    kept.clear();
}

// Exact comparison: the engine reports any movement, however small (no jitter threshold).
bool SamePosition(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

void BuildTouches() {
    InputState& s = S();
    s.touches.clear();
    for (Finger& f : s.fingers) {
        // Fingers that landed or lifted keep that phase. One that went from 10 to 14 and back to
        // 10 within the frame stays Stationary.
        if (!f.changedThisFrame && !SamePosition(f.position, f.frameStart)) f.phase = ETouchPhase::Moved;
        if (!f.visible) continue;
        Touch t;
        t.fingerId = f.fingerId;
        t.phase = f.phase;
        t.position = f.position;
        // A lifting finger still reports its last stretch: from x 100 to a lift at 130 the delta
        // is 30.
        t.deltaPosition = f.phase == ETouchPhase::Began ? Vector2::zero : f.position - f.frameStart;
        s.touches.push_back(t);
    }
}

// Without a mouse, button 0 and the position follow the finger that touched down first while
// no finger was down, until it lifts.
void FollowFirstFinger() {
    InputState& s = S();
    if (s.mousePresent) return;
    if (s.mouseFinger < 0) {
        // A finger landing while another visible one is already held is not adopted, so a second
        // finger cannot press button 0.
        const bool othersDown = std::any_of(s.fingers.begin(), s.fingers.end(), [](const Finger& f) {
            return f.visible && f.phase != ETouchPhase::Began && !IsLifted(f);
        });
        for (const Finger& f : s.fingers) {
            if (othersDown || !f.visible || f.phase != ETouchPhase::Began) continue;
            s.mouseFinger = f.fingerId;
            s.held[0] = true;
            s.down[0] = true;
            break;
        }
    }
    if (s.mouseFinger < 0) return;
    const Finger* f = FindFinger(s.mouseFinger);
    if (!f) {
        s.mouseFinger = -1;
        return;
    }
    // Set before the lift test, so the release is seen at the point where the finger left.
    s.mousePosition = f->position;
    if (IsLifted(*f)) {
        s.held[0] = false;
        s.up[0] = true;
        s.mouseFinger = -1;
    }
}

void Push(EInputEvent kind, int id, Vector2 position = {}, float amount = 0, bool down = false) {
    InputEvent e;
    e.kind = kind;
    e.id = id;
    e.position = position;
    e.amount = amount;
    e.down = down;
    S().queue.push_back(e);
}

}  // namespace

void InputBackend::SetMousePresent(bool present) {
    InputState& s = S();
    if (s.mousePresent == present) return;
    s.mousePresent = present;
    // Clears held without setting up, whichever way the switch goes. A finger already sampled as
    // down is not adopted afterwards, since adoption needs the Began phase.
    s.held.fill(false);
    s.mouseFinger = -1;
}

void InputBackend::MouseMove(Vector2 position) { Push(EInputEvent::MouseMove, 0, position); }
void InputBackend::MouseButton(int button, bool down) { Push(EInputEvent::MouseButton, button, {}, 0, down); }
void InputBackend::MouseWheel(float notches, float notchesRight) {
    Push(EInputEvent::Wheel, 0, Vector2(notchesRight, 0), notches);
}
void InputBackend::TouchDown(int fingerId, Vector2 position) { Push(EInputEvent::TouchDown, fingerId, position); }
void InputBackend::TouchMove(int fingerId, Vector2 position) { Push(EInputEvent::TouchMove, fingerId, position); }
void InputBackend::TouchUp(int fingerId, Vector2 position) { Push(EInputEvent::TouchUp, fingerId, position); }
void InputBackend::TouchCancel(int fingerId) { Push(EInputEvent::TouchCancel, fingerId); }
void InputBackend::Key(EKeyCode key, bool down) { Push(EInputEvent::Key, static_cast<int>(key), {}, 0, down); }

void InputBackend::SetFrameSource(std::function<void()> source) { S().frameSource = std::move(source); }

void InputBackend::Sample() {
    // Asked first, so events it pushes count in this very frame.
    if (S().frameSource) S().frameSource();
    BeginFrame();
    ApplyQueue();
    BuildTouches();
    FollowFirstFinger();
}

// Drops queued events too, so nothing reported before the pause shows up later. Moves or a lift of
// a finger still on the glass are then ignored until a new touch-down, and a late key release
// finds the key already up. Mouse position, mouse presence and the multi-touch setting survive.
void InputBackend::DropAll() {
    InputState& s = S();
    s.queue.clear();
    s.fingers.clear();
    s.touches.clear();
    s.mouseFinger = -1;
    s.held.fill(false);
    s.down.fill(false);
    s.up.fill(false);
    s.keyHeld.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
}

void InputBackend::Reset() {
    InputState& s = S();
    // Taken out first, because the assignment below replaces the whole state, putting mousePresent
    // and multiTouch back to true.
    auto source = std::move(s.frameSource);
    s = InputState{};
    s.frameSource = std::move(source);  // installed once per process, like the frame hooks
}

}  // namespace Engine
