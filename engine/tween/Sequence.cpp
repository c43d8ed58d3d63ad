/*
 * Adds elements to a sequence through its weak handle. Each method looks its node up afresh,
 * passes the element and its place to the registry, which holds the timeline, and drops the
 * pointer again. The handle is returned even when the addition is refused, so a chain of calls
 * carries on.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Debug.h"
#include "engine/tween/TweenRegistry.h"

namespace Engine {

using TweenDetail::EPlace;
using TweenDetail::TweenNode;
using TweenDetail::TweenRegistry;

namespace {

// The sequence to add to, or null (logged) when it has started playing.
TweenNode* Open(TweenKey key) {
    TweenNode* n = TweenRegistry::Instance().Find(key);
    // A dead or empty handle, or one that names a plain tween, is ignored without a log entry;
    // only a sequence that is already fixed logs an error.
    if (!n || n->kind != TweenDetail::ENodeKind::Sequence) return nullptr;
    if (n->fixed) {
        Debug::LogError("Tween: a sequence cannot be changed once it has started playing");
        return nullptr;
    }
    return n;
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    // Only the two insert methods pass on a time from the caller; the other places pass 0.
    if (TweenNode* s = Open(_key)) TweenRegistry::Instance().AddTween(*s, EPlace::Append, 0, tween.key());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (TweenNode* s = Open(_key)) TweenRegistry::Instance().AddTween(*s, EPlace::Join, 0, tween.key());
    return *this;
}

Sequence& Sequence::Insert(double atSeconds, const Tween& tween) {
    if (TweenNode* s = Open(_key)) TweenRegistry::Instance().AddTween(*s, EPlace::Insert, atSeconds, tween.key());
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    if (TweenNode* s = Open(_key)) TweenRegistry::Instance().AddTween(*s, EPlace::Prepend, 0, tween.key());
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    if (TweenNode* s = Open(_key)) TweenRegistry::Instance().AddInterval(*s, EPlace::Append, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(double seconds) {
    if (TweenNode* s = Open(_key)) TweenRegistry::Instance().AddInterval(*s, EPlace::Prepend, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(Action<> callback) {
    // The callback is moved on only when the sequence is open; otherwise it is destroyed with the
    // parameter.
    if (TweenNode* s = Open(_key)) TweenRegistry::Instance().AddCallback(*s, EPlace::Append, 0, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(double atSeconds, Action<> callback) {
    if (TweenNode* s = Open(_key)) {
        TweenRegistry::Instance().AddCallback(*s, EPlace::Insert, atSeconds, std::move(callback));
    }
    return *this;
}

Sequence& Sequence::JoinCallback(Action<> callback) {
    if (TweenNode* s = Open(_key)) TweenRegistry::Instance().AddCallback(*s, EPlace::Join, 0, std::move(callback));
    return *this;
}

}  // namespace Engine
