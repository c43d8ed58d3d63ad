#pragma once

#include "engine/tween/BasicTween.h"
#include "engine/tween/Tween.h"

namespace Engine {

// A timeline of tweens, intervals and callbacks. It starts playing when made and is fixed from
// its first advance: adding to it later is refused with a logged error. Only a new tween (not
// yet advanced, not in another sequence) can be added; from then on its sequence plays it.
class Sequence final : public BasicTween<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(TweenKey key) : BasicTween(key) {}

    // At the end.
    Sequence& Append(const Tween& tween);
    // With the previous element (after an interval: at the interval's start).
    Sequence& Join(const Tween& tween);
    Sequence& Insert(double atSeconds, const Tween& tween);
    // At the beginning; everything else moves later by the tween's length.
    Sequence& Prepend(const Tween& tween);
    Sequence& AppendInterval(double seconds);
    Sequence& PrependInterval(double seconds);
    Sequence& AppendCallback(Action<> callback);
    Sequence& InsertCallback(double atSeconds, Action<> callback);
    Sequence& JoinCallback(Action<> callback);
};

}  // namespace Engine
