#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Action.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenChannel.h"
#include "engine/tween/TweenId.h"

namespace Engine {

class Object;

// Adds the tween phase to the frame loop and the tween reset to the engine's. Idempotent.
void InstallTweens();

// Making and controlling tweens. Everything made in a frame first advances in the next frame's
// tween phase, so a 0-second tween or delayed call completes in the next frame, never inside
// the call that made it. Tweens advance in creation order: of two on one value, the later-made
// writes last and wins.
namespace Tweens {

// A tween of any value through a getter and a setter. `target` is what kill-by-target matches,
// and the tween dies (without callbacks) when it is destroyed, so the getter and setter may use
// it freely. This is how a module adds its own typed shortcut in a few lines:
//
//     Tween Fade(SpriteRenderer* r, float alpha, double duration) {
//         return Tweens::To(r, [r] { return r->color.a; },
//                           [r](float a) { Color c = r->color; c.a = a; r->color = c; }, alpha, duration);
//     }
template <class Getter, class Setter>
Tween To(Object* target, Getter getter, Setter setter, const std::decay_t<std::invoke_result_t<Getter&>>& end,
         double duration);
// The same with no target: nothing guards what the getter and setter touch.
template <class Getter, class Setter>
Tween To(Getter getter, Setter setter, const std::decay_t<std::invoke_result_t<Getter&>>& end, double duration);
// A tween of a hand-written channel (for values whose change is not start + change x t).
Tween Make(Object* target, std::unique_ptr<TweenChannel> channel, double duration);

// An empty sequence, already playing.
Sequence NewSequence();
// Calls back after `seconds` of game time (real time when asked). A delayed call is a tween:
// kill-all and kill-by-id reach it.
Tween DelayedCall(double seconds, Action<> callback, bool realTime = false);

// Top-level tweens only; tweens inside sequences are their sequence's. Each returns how many
// were killed.
int Kill(const TweenId& id, bool complete = false);
int KillTarget(const Object* target, bool complete = false);
// Completes (then kills) the target's tweens; endless ones are just killed.
int CompleteTarget(const Object* target);
int KillAll();
int KillAllExcept(const TweenId& id);
// A live tween with that id (or target); with `playingOnly`, one that is not paused.
bool IsTweening(const TweenId& id, bool playingOnly = false);
bool IsTweeningTarget(const Object* target, bool playingOnly = false);
// Live top-level tweens, sequences and delayed calls.
int ActiveCount();

// Pre-sizes storage for this many tweens and sequences; more are made on demand.
void SetCapacity(int tweens, int sequences);

template <class Getter, class Setter>
Tween To(Object* target, Getter getter, Setter setter, const std::decay_t<std::invoke_result_t<Getter&>>& end,
         double duration) {
    using T = std::decay_t<std::invoke_result_t<Getter&>>;
    return Make(target, std::make_unique<ValueChannel<T, Getter, Setter>>(std::move(getter), std::move(setter), end),
                duration);
}

template <class Getter, class Setter>
Tween To(Getter getter, Setter setter, const std::decay_t<std::invoke_result_t<Getter&>>& end, double duration) {
    return To(nullptr, std::move(getter), std::move(setter), end, duration);
}

}  // namespace Tweens
}  // namespace Engine
