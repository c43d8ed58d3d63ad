#pragma once

#include "engine/tween/BasicTween.h"

namespace Engine {

class Sequence;

// Handle to a tween, a sequence or a delayed call; made by the functions of Tweens.h.
class Tween final : public BasicTween<Tween> {
public:
    Tween() = default;
    explicit Tween(TweenKey key) : BasicTween(key) {}
    // Any sequence is a tween (to nest it, or to keep it in a plain handle).
    Tween(const Sequence& sequence);  // NOLINT(google-explicit-constructor)

    // The given value is the start and the current one the end. Read and written at once, so
    // the object shows the start value from this call on. Relative: start = current + given.
    Tween& From(bool relative = false);
};

}  // namespace Engine
