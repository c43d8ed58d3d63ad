#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/BasicTween.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenChannel.h"
#include "engine/tween/TweenId.h"

// Storage of the registry; only the tween module's own files include this.
namespace Engine::TweenDetail {

inline constexpr uint32_t NO_NODE = TweenKey::NONE;
// Instants closer than this count as reached. Frame times are sums of clock differences and land
// a hair before the round instants designers write; 4.8 s must be reached by frame 288.
inline constexpr double TIME_EPSILON = 1e-5;

inline bool Reached(double position, double mark) { return position + TIME_EPSILON >= mark; }

enum class ENodeKind : uint8_t { Tweener, Sequence };

enum class ECallback : uint8_t { Start, Update, StepComplete, Complete, Kill, Count };
inline constexpr size_t CALLBACK_COUNT = static_cast<size_t>(ECallback::Count);

// One element of a sequence, kept sorted by start (ties in the order added).
struct SequenceElement {
    double at = 0;            // start on the content timeline (after the sequence's delay)
    double length = 0;        // the nested tween's delay and loops; 0 for a callback
    uint32_t node = NO_NODE;  // the nested tween or sequence; NO_NODE for a callback
    Action<> callback;
    bool reached = false;  // the playhead has entered it in the current pass
    bool done = false;     // ... and has passed its end
};

struct TweenNode {
    // Read on every advance; kept together at the front of the node.
    bool alive = false;
    bool paused = false;
    bool realTime = false;
    bool startFired = false;  // reached its start in the current pass
    bool hasGuard = false;
    bool hasTarget = false;
    bool hasCurve = false;
    ENodeKind kind = ENodeKind::Tweener;
    ELoopType loopType = ELoopType::Restart;
    EEase ease = Ease::DEFAULT_TWEEN;
    uint8_t callbackMask = 0;   // which callbacks are set
    uint32_t parent = NO_NODE;  // the sequence it plays in
    int createdFrame = 0;
    int loops = 1;  // -1: endless
    int loop = 0;   // the loop the last rendered time falls in
    int completedLoops = 0;
    double delay = 0;
    double duration = 0;       // sequence: length of its content
    double inverseLength = 0;  // 1 / loop length, once known
    // Top level: time since it began playing (its delay included). Nested: its last rendered
    // local time.
    double elapsed = 0;
    double position = 0;                    // sequence: the (eased) timeline position last rendered
    std::unique_ptr<TweenChannel> channel;  // none for a delayed call or a sequence
    Ref<Object> target;                     // what kill-by-target matches; the tween dies with it
    Ref<Object> guard;                      // what the channel writes to, when that is not the target

    // Bumped when the node dies, so handles to it go stale at once.
    uint32_t generation = 1;
    // Bumped by every control that takes over the playhead (rewind, restart, pause, complete,
    // kill); a playback that sees it change after a callback stops where it is.
    uint32_t epoch = 0;
    uint32_t index = NO_NODE;

    bool relative = false;
    bool from = false;
    bool speedBased = false;
    bool captured = false;  // start value read (first reached, or From)
    bool durationResolved = false;
    bool completing = false;
    bool fixed = false;  // sequence: no more adding
    double lastAt = 0;   // sequence: start of the previous element, for Join

    AnimationCurve curve;
    TweenId id;
    std::vector<SequenceElement> elements;

    std::array<Action<>, CALLBACK_COUNT> callbacks;
    // Callbacks set from inside one of this tween's callbacks wait here until it has returned,
    // so a running callback is never replaced under its own feet.
    std::array<Action<>, CALLBACK_COUNT> pending;
    uint8_t pendingMask = 0;
    int firingDepth = 0;

    bool Endless() const { return loops < 0; }
    double LoopLength() const { return kind == ENodeKind::Sequence ? delay + duration : duration; }
    // Everything it plays: delay and loops (sequence: its delay is inside each loop).
    double FullLength() const { return kind == ENodeKind::Sequence ? LoopLength() * loops : delay + duration * loops; }
    // A sequence's layout is final from its first advance (or from being nested).
    void Fix() {
        if (fixed) return;
        fixed = true;
        inverseLength = LoopLength() > 0 ? 1.0 / LoopLength() : 0.0;
    }
    Action<>& Callback(ECallback which) { return callbacks[static_cast<size_t>(which)]; }
    bool HasCallback(ECallback which) const { return callbackMask & (1u << static_cast<unsigned>(which)); }
    bool GuardsAlive() const { return (!hasTarget || target) && (!hasGuard || guard); }
};

}  // namespace Engine::TweenDetail
