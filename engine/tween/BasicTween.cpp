/*
 * Implements the chainable calls on a tween or sequence. They work through a key, which is looked
 * up in the registry on each use, so a call on a tween that is gone changes nothing and still
 * returns the handle for the next call. Settings are written straight to the node, while playback,
 * callbacks and targets go through the registry. Some settings are refused once the tween has
 * started or sits inside a sequence.
 */
#include "engine/tween/BasicTween.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRegistry.h"

namespace Engine {

using TweenDetail::ECallback;
using TweenDetail::ENodeKind;
using TweenDetail::NO_NODE;
using TweenDetail::TweenNode;
using TweenDetail::TweenRegistry;

namespace {

TweenRegistry& Registry() { return TweenRegistry::Instance(); }

// Timing of a nested tween is part of its sequence's layout, fixed when it was added.
bool TimingLocked(const TweenNode& n) {
    // Not a plain query: a true result has also logged an error, so callers ask only when about to
    // change something.
    if (n.parent != NO_NODE) {
        Debug::LogError("Tween: the timing of a tween inside a sequence is fixed when it is added");
        return true;
    }
    if (n.kind == ENodeKind::Sequence && n.fixed) {
        Debug::LogError("Tween: a sequence cannot be changed once it has started playing");
        return true;
    }
    return false;
}

void SetCallbackOf(TweenKey key, ECallback which, Action<> callback) {
    if (TweenNode* n = Registry().Find(key)) Registry().SetCallback(*n, which, std::move(callback));
}

}  // namespace

template <class Self>
Self& BasicTween<Self>::SetEase(EEase ease) {
    if (TweenNode* n = Registry().Find(_key)) {
        n->ease = ease;
        // `hasCurve` marks which easing was set last; without clearing it an earlier curve would
        // stay marked as chosen.
        n->hasCurve = false;
    }
    return self();
}

template <class Self>
Self& BasicTween<Self>::SetEase(const AnimationCurve& curve) {
    if (TweenNode* n = Registry().Find(_key)) {
        n->curve = curve;
        n->hasCurve = true;
    }
    return self();
}

template <class Self>
Self& BasicTween<Self>::SetLoops(int loops, ELoopType type) {
    TweenNode* n = Registry().Find(_key);
    // Asks TimingLocked() only for nested tweens, so a sequence that has started playing can still
    // change its loops.
    if (!n || (n->parent != NO_NODE && TimingLocked(*n))) return self();
    // Any negative count becomes -1 and zero becomes 1: -5 gives -1, 0 gives 1, 3 stays 3.
    n->loops = loops < 0 ? -1 : std::max(1, loops);
    n->loopType = type;
    return self();
}

template <class Self>
Self& BasicTween<Self>::SetDelay(double seconds) {
    TweenNode* n = Registry().Find(_key);
    if (!n || TimingLocked(*n)) return self();
    // A tween that has begun its delay keeps it.
    if (n->kind == ENodeKind::Tweener && (n->startFired || n->elapsed > 0)) return self();
    n->delay = std::max(0.0, seconds);
    return self();
}

template <class Self>
Self& BasicTween<Self>::SetRelative(bool relative) {
    TweenNode* n = Registry().Find(_key);
    // Has no effect once `captured` is set, and says nothing about it.
    if (n && !n->captured) n->relative = relative;
    return self();
}

template <class Self>
Self& BasicTween<Self>::SetSpeedBased(bool speedBased) {
    TweenNode* n = Registry().Find(_key);
    // The order matters for the log: a sequence or a tween with a resolved duration is passed over
    // silently, and only a nested tweener that is still unresolved reaches the error.
    if (!n || n->durationResolved || n->kind != ENodeKind::Tweener || (n->parent != NO_NODE && TimingLocked(*n))) {
        return self();
    }
    n->speedBased = speedBased;
    return self();
}

template <class Self>
Self& BasicTween<Self>::SetId(const TweenId& id) {
    if (TweenNode* n = Registry().Find(_key)) n->id = id;
    return self();
}

template <class Self>
Self& BasicTween<Self>::SetTarget(Object* target) {
    if (TweenNode* n = Registry().Find(_key)) Registry().SetTarget(*n, target);
    return self();
}

template <class Self>
Self& BasicTween<Self>::SetRealTime(bool realTime) {
    if (TweenNode* n = Registry().Find(_key)) n->realTime = realTime;
    return self();
}

template <class Self>
Self& BasicTween<Self>::OnStart(Action<> callback) {
    SetCallbackOf(_key, ECallback::Start, std::move(callback));
    return self();
}

template <class Self>
Self& BasicTween<Self>::OnUpdate(Action<> callback) {
    SetCallbackOf(_key, ECallback::Update, std::move(callback));
    return self();
}

template <class Self>
Self& BasicTween<Self>::OnStepComplete(Action<> callback) {
    SetCallbackOf(_key, ECallback::StepComplete, std::move(callback));
    return self();
}

template <class Self>
Self& BasicTween<Self>::OnComplete(Action<> callback) {
    SetCallbackOf(_key, ECallback::Complete, std::move(callback));
    return self();
}

template <class Self>
Self& BasicTween<Self>::OnKill(Action<> callback) {
    SetCallbackOf(_key, ECallback::Kill, std::move(callback));
    return self();
}

template <class Self>
Self& BasicTween<Self>::Pause() {
    if (TweenNode* n = Registry().Find(_key)) Registry().Pause(*n);
    return self();
}

template <class Self>
Self& BasicTween<Self>::Play() {
    if (TweenNode* n = Registry().Find(_key)) Registry().Play(*n);
    return self();
}

template <class Self>
Self& BasicTween<Self>::Restart() {
    if (TweenNode* n = Registry().Find(_key)) Registry().Restart(*n);
    return self();
}

template <class Self>
Self& BasicTween<Self>::Rewind() {
    if (TweenNode* n = Registry().Find(_key)) Registry().Rewind(*n);
    return self();
}

template <class Self>
void BasicTween<Self>::Complete() {
    if (TweenNode* n = Registry().Find(_key)) Registry().Complete(*n);
}

template <class Self>
void BasicTween<Self>::Kill(bool complete) {
    if (complete) Complete();
    // Looks the node up afresh instead of keeping a pointer across Complete(), so a tween already
    // gone by then is simply skipped.
    if (TweenNode* n = Registry().Find(_key)) Registry().Kill(*n);
}

template <class Self>
bool BasicTween<Self>::IsActive() const {
    return Registry().Find(_key) != nullptr;
}

template <class Self>
bool BasicTween<Self>::IsPlaying() const {
    TweenNode* n = Registry().Find(_key);
    // Asks the root, so a tween inside a sequence counts as playing or paused along with the
    // outermost sequence.
    return n && !Registry().RootOf(*n).paused;
}

template <class Self>
double BasicTween<Self>::Duration() const {
    const TweenNode* n = Registry().Find(_key);
    if (!n) return 0;
    // -1 stands for endless, and 0 is also the answer for a tween that no longer exists.
    return n->Endless() ? -1.0 : n->FullLength();
}

template <class Self>
int BasicTween<Self>::CompletedLoops() const {
    const TweenNode* n = Registry().Find(_key);
    // 0 means either no finished loop or no such tween; IsActive() tells them apart.
    return n ? n->completedLoops : 0;
}

// The method bodies live in this source file, so other files can link only against the types
// instantiated here. Another handle type needs its own line.
template class BasicTween<Tween>;
template class BasicTween<Sequence>;

}  // namespace Engine
