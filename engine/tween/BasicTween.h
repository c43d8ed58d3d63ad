#pragma once

#include <cstdint>

#include "engine/core/Action.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenId.h"

namespace Engine {

// How loops follow each other. Restart replays from the captured start; Yoyo counts legs (4 legs
// go there and back twice); Incremental adds the change again on every loop (sequences treat it
// as Restart).
enum class ELoopType { Restart, Yoyo, Incremental };

// Which slot of the registry a handle points at, and which use of that slot.
struct TweenKey {
    static constexpr uint32_t NONE = 0xFFFFFFFFu;
    uint32_t index = NONE;
    uint32_t generation = 0;
    friend bool operator==(const TweenKey&, const TweenKey&) = default;
};

// The controls shared by tweens and sequences. A handle is weak: once its tween is killed or has
// finished, every call on it does nothing (and never reaches a newer tween in the same slot).
// Setters return the handle for chaining. A tween inside a sequence is played by its sequence:
// controls (pause, kill, rewind ...) on it do nothing, and its timing is fixed once added.
template <class Self>
class BasicTween {
public:
    Self& SetEase(EEase ease);
    // The curve is the ease: evaluated at progress x the time of its last key, values used as
    // they are (above 1 overshoots).
    Self& SetEase(const AnimationCurve& curve);
    // -1 (or any negative count) loops for ever; 0 counts as 1.
    Self& SetLoops(int loops, ELoopType type = ELoopType::Restart);
    // Tween: a wait before the first loop, once. Sequence: a wait at its beginning that recurs on
    // every loop.
    Self& SetDelay(double seconds);
    Self& SetRelative(bool relative = true);
    // The duration given at creation is a speed (units per second) instead.
    Self& SetSpeedBased(bool speedBased = true);
    Self& SetId(const TweenId& id);
    // What kill-by-target matches; the tween also dies when it is destroyed.
    Self& SetTarget(Object* target);
    // Real time ignores the time scale.
    Self& SetRealTime(bool realTime = true);

    Self& OnStart(Action<> callback);
    // After the value is written.
    Self& OnUpdate(Action<> callback);
    // At the end of every loop.
    Self& OnStepComplete(Action<> callback);
    // Once, after the last loop (and on Complete).
    Self& OnComplete(Action<> callback);
    // When the tween leaves the registry after completing; never on a kill, which fires nothing.
    Self& OnKill(Action<> callback);

    Self& Pause();
    Self& Play();
    // Back to the start values (delay included) and playing again.
    Self& Restart();
    // The playhead goes to 0 (delays included); every nested tween already reached writes its
    // captured start value back, latest first; nothing else is touched and no callback fires;
    // the tween stays paused.
    Self& Rewind();
    // Finite: jumps to the end values, fires its complete callback, then dies. Endless: nothing.
    void Complete();
    // Stops at once; no callback of any kind. With `complete`, Complete first.
    void Kill(bool complete = false);

    // Not killed and not finished.
    bool IsActive() const;
    // Active and not paused (a tween waiting out its delay is playing).
    bool IsPlaying() const;
    // Never assigned a tween.
    bool IsEmpty() const { return _key.index == TweenKey::NONE; }
    // Delay plus all loops; negative for endless ones; 0 once dead.
    double Duration() const;
    // Finished loops.
    int CompletedLoops() const;

    TweenKey key() const { return _key; }
    friend bool operator==(const BasicTween& a, const BasicTween& b) { return a._key == b._key; }

protected:
    BasicTween() = default;
    explicit BasicTween(TweenKey key) : _key(key) {}
    Self& self() { return static_cast<Self&>(*this); }

    TweenKey _key;
};

}  // namespace Engine
