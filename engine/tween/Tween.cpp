#include "engine/tween/Tween.h"

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenRegistry.h"

namespace Engine {

Tween::Tween(const Sequence& sequence) : BasicTween(sequence.key()) {}

Tween& Tween::From(bool relative) {
    auto* n = TweenDetail::TweenRegistry::Instance().Find(_key);
    // Only before it has read its start: afterwards the values are fixed.
    if (!n || n->kind != TweenDetail::ENodeKind::Tweener || n->captured) return *this;
    n->from = true;
    n->relative = n->relative || relative;
    n->captured = true;
    if (n->channel) {
        n->channel->Capture(n->relative, true);
        if (n->GuardsAlive()) n->channel->Write(0.0f, 0.0f);
    }
    return *this;
}

}  // namespace Engine
