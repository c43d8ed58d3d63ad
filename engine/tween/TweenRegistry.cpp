/*
 * Owns the tween nodes and decides when they are created, advanced, controlled and recycled.
 * Acquire takes a free slot and lists it in _active, Update moves the top-level ones once per
 * frame through TweenPlayer, and nested ones are moved by their sequence. Die only marks a node
 * and queues it in _graveyard; Collect later drops it from _active and returns the slot, so a
 * tween can be killed from its own callback. A key holds index and generation, and the generation
 * outlives the slot's reuse. Controls raise the epoch, which stops a playback that is still on the
 * stack.
 */
#include "engine/tween/TweenRegistry.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenPlayer.h"

namespace Engine::TweenDetail {

namespace {
// Distances in entries of _active. The node is asked for earlier than its target, because the
// target's address has to be read from the node.
constexpr size_t PREFETCH_NODE = 8;
constexpr size_t PREFETCH_TARGET = 4;
}  // namespace

TweenRegistry& TweenRegistry::Instance() {
    static TweenRegistry registry;
    return registry;
}

// A key whose tween has died gives null even when the slot is in use again, since the generation
// has moved on.
TweenNode* TweenRegistry::Find(TweenKey key) {
    if (key.index >= _nodes.size()) return nullptr;
    TweenNode& n = *_nodes[key.index];
    return (n.alive && n.generation == key.generation) ? &n : nullptr;
}

TweenNode& TweenRegistry::RootOf(TweenNode& n) {
    TweenNode* node = &n;
    while (node->parent != NO_NODE) node = _nodes[node->parent].get();
    return *node;
}

// Nodes are held by pointer, so references to them survive the growth of _nodes. Slots are added
// but never given up.
void TweenRegistry::Reserve(size_t nodes) {
    _nodes.reserve(nodes);
    while (_nodes.size() < nodes) {
        auto node = std::make_unique<TweenNode>();
        node->index = static_cast<uint32_t>(_nodes.size());
        _free.push_back(node->index);
        _nodes.push_back(std::move(node));
    }
    // The lists never grow while tweens merely run.
    _free.reserve(_nodes.size());
    _active.reserve(_nodes.size());
    _graveyard.reserve(_nodes.size());
    // Newest slots last in, so the first ones made are used first.
    std::sort(_free.begin(), _free.end(), std::greater<>());
}

// With no free slot the pool grows to 16, then doubles. A new node is listed as top level; if it
// is added to a sequence, Collect takes it off the list again.
TweenNode& TweenRegistry::Acquire(ENodeKind kind) {
    if (_free.empty()) Reserve(std::max<size_t>(16, _nodes.size() * 2));
    const uint32_t index = _free.back();
    _free.pop_back();
    TweenNode& n = *_nodes[index];
    n.alive = true;
    n.kind = kind;
    n.ease = kind == ENodeKind::Sequence ? Ease::DEFAULT_SEQUENCE : Ease::DEFAULT_TWEEN;
    n.createdFrame = Time::frameCount();
    _active.push_back(index);
    return n;
}

TweenNode& TweenRegistry::CreateTweener(std::unique_ptr<TweenChannel> channel, double duration, Object* writesTo) {
    TweenNode& n = Acquire(ENodeKind::Tweener);
    n.channel = std::move(channel);
    n.duration = std::max(0.0, duration);
    // The object written to is the target until SetTarget names another (it then guards).
    if (writesTo) {
        n.target = writesTo;
        n.hasTarget = true;
    }
    return n;
}

TweenNode& TweenRegistry::CreateSequence() { return Acquire(ENodeKind::Sequence); }

// The first Collect clears what was killed since the last frame, the second what ended during this
// one. Entries are read by index because callbacks can create tweens and make _active grow.
void TweenRegistry::Update() {
    Collect();
    const int frame = Time::frameCount();
    const double gameDelta = Time::deltaTimeAsDouble();
    const double realDelta = Time::unscaledDeltaTimeAsDouble();
    // Tweens made during the phase are appended behind `count` and first advance next frame.
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        // Nodes and their targets' handle blocks live apart on the heap: ask for them a few
        // tweens ahead so the loop does not wait on memory.
        if (i + PREFETCH_NODE < count) __builtin_prefetch(_nodes[_active[i + PREFETCH_NODE]].get());
        if (i + PREFETCH_TARGET < count) {
            const TweenNode& ahead = *_nodes[_active[i + PREFETCH_TARGET]];
            __builtin_prefetch(ahead.target.Block());
            __builtin_prefetch(ahead.channel.get());
            // The target's own values sit in its first two lines.
            const char* object = reinterpret_cast<const char*>(ahead.target.RawPointer());
            __builtin_prefetch(object);
            __builtin_prefetch(object + 64);
        }
        TweenNode& n = *_nodes[_active[i]];
        if (!IsTopLevel(n)) continue;
        // Checked before the pause, so a paused tween whose object is gone is cleared away too.
        if (!n.GuardsAlive()) {
            Die(n);
            continue;
        }
        // A tween made earlier in this same frame waits as well, so its first step does not hold
        // time from before it existed.
        if (n.paused || n.createdFrame == frame) continue;
        const double dt = n.realTime ? realDelta : gameDelta;
        // With no time passed nothing is rendered, not even an update callback. Glide handles the
        // common step within one loop; when it declines it has changed nothing, so Advance can
        // start from the same elapsed time.
        if (dt > 0 && !TweenPlayer::Glide(n, n.elapsed + dt, PlayGuard::Of(n))) Advance(n, dt);
    }
    Collect();
}

void TweenRegistry::Advance(TweenNode& n, double dt) {
    const PlayGuard guard = PlayGuard::Of(n);
    const EPlay result = TweenPlayer::Play(n, n.elapsed + dt, true, true, guard);
    if (result == EPlay::Finished) {
        TweenPlayer::Fire(n, ECallback::Kill, guard);
        // The Kill callback may already have killed the tween, hence the check. It compares the
        // generation and not the epoch, so a restart from that callback does not keep the tween
        // alive.
        if (n.alive && n.generation == guard.generation) Die(n);
    } else if (result == EPlay::TargetGone && guard.Intact()) {
        Die(n);
    }
}

// Runs no callback and frees nothing: the node may be the one whose callback is running now.
// Raising the generation makes its keys stale at once, and raising the epoch stops its playback.
// Nested tweens die along with their sequence.
void TweenRegistry::Die(TweenNode& n) {
    if (!n.alive) return;
    n.alive = false;
    ++n.generation;
    ++n.epoch;
    _graveyard.push_back(n.index);
    if (n.parent == NO_NODE) _activeDirty = true;
    for (const SequenceElement& e : n.elements) {
        if (e.node != NO_NODE) Die(*_nodes[e.node]);
    }
}

// Generation and epoch carry over the reset. Starting again from 1, the generation could match a
// key from an earlier use and hand out the wrong tween.
void TweenRegistry::Release(TweenNode& n) {
    const uint32_t generation = n.generation;
    const uint32_t index = n.index;
    const uint32_t epoch = n.epoch;
    // Field by field, so the element list and the curve keep their storage for the next use.
    std::vector<SequenceElement> elements = std::move(n.elements);
    elements.clear();
    AnimationCurve curve = std::move(n.curve);
    curve.keys.clear();
    n = TweenNode{};
    n.generation = generation;
    n.index = index;
    n.epoch = epoch;
    n.elements = std::move(elements);
    n.curve = std::move(curve);
    _free.push_back(index);
}

// Entries leave _active before their slots are freed; otherwise a reused slot could stand in the
// list twice and advance twice a frame.
void TweenRegistry::Collect() {
    if (_activeDirty) {
        std::erase_if(_active, [this](uint32_t i) { return !IsTopLevel(*_nodes[i]); });
        _activeDirty = false;
    }
    // Index loop: a slot's destructors may run game code that kills more tweens.
    for (size_t i = 0; i < _graveyard.size(); ++i) Release(*_nodes[_graveyard[i]]);
    _graveyard.clear();
}

// The slots stay allocated, and with them their generations, so keys from before the reset do not
// match later tweens.
void TweenRegistry::Reset() {
    for (auto& node : _nodes) Die(*node);
    _activeDirty = true;
    Collect();
    _active.clear();
}

// A nested tween is left alone, as its sequence still refers to its slot.
void TweenRegistry::Kill(TweenNode& n) {
    if (IsTopLevel(n)) Die(n);
}

// Jumps to the end and runs just the Complete and Kill callbacks. An endless tween has no end to
// go to, and `completing` stops a Complete callback from calling back in here.
void TweenRegistry::Complete(TweenNode& n) {
    if (!IsTopLevel(n) || n.Endless() || n.completing) return;
    if (!n.GuardsAlive()) {
        Die(n);
        return;
    }
    n.completing = true;
    ++n.epoch;
    TweenPlayer::RenderEnd(n);
    // Taken after the epoch was raised: a playback further up the stack sees the change and stops,
    // while this guard breaks only on a later control.
    const PlayGuard guard = PlayGuard::Of(n);
    const bool interrupted = TweenPlayer::Fire(n, ECallback::Complete, guard);
    n.completing = false;
    // The callback took over, for example by restarting the tween, so it is not killed here.
    if (interrupted) return;
    TweenPlayer::Fire(n, ECallback::Kill, guard);
    if (n.alive && n.generation == guard.generation) Die(n);
}

// Puts back the captured start values and stays paused until Play or Restart.
void TweenRegistry::Rewind(TweenNode& n) {
    if (!IsTopLevel(n)) return;
    TweenPlayer::Rewind(n);
    n.paused = true;
    ++n.epoch;
}

// The delay runs again too, as elapsed returns to zero.
void TweenRegistry::Restart(TweenNode& n) {
    if (!IsTopLevel(n)) return;
    TweenPlayer::Rewind(n);
    n.paused = false;
    ++n.epoch;
}

// The epoch is raised only on a real change, so pausing a paused tween does not interrupt a
// playback.
void TweenRegistry::Pause(TweenNode& n) {
    if (!IsTopLevel(n) || n.paused) return;
    n.paused = true;
    ++n.epoch;
}

void TweenRegistry::Play(TweenNode& n) {
    if (!IsTopLevel(n) || !n.paused) return;
    n.paused = false;
    ++n.epoch;
}

// An empty action takes the callback away, as its mask bit is then cleared.
void TweenRegistry::SetCallback(TweenNode& n, ECallback which, Action<> callback) {
    const size_t i = static_cast<size_t>(which);
    if (n.firingDepth > 0) {
        n.pending[i] = std::move(callback);
        n.pendingMask = static_cast<uint8_t>(n.pendingMask | (1u << i));
        return;
    }
    n.callbacks[i] = std::move(callback);
    SyncCallbackMask(n);
}

// For a tween writing to A, naming B makes A the guard; naming C later leaves A in place. With
// null the tween has no target to be killed by but still dies with A.
void TweenRegistry::SetTarget(TweenNode& n, Object* target) {
    // The object a tween writes to keeps guarding it when another target is named.
    if (n.hasTarget && !n.hasGuard) {
        n.guard = std::move(n.target);
        n.hasGuard = true;
    }
    n.target = target;
    n.hasTarget = target != nullptr;
}

// Bit i stands for callback i: with Start (0) and Complete (3) set the mask is 9. It must be
// rebuilt after any change to the callbacks, or Fire would skip a new one.
void SyncCallbackMask(TweenNode& n) {
    uint8_t mask = 0;
    for (size_t i = 0; i < CALLBACK_COUNT; ++i) {
        if (!n.callbacks[i].IsEmpty()) mask = static_cast<uint8_t>(mask | (1u << i));
    }
    n.callbackMask = mask;
}

// RenderContent stops at the first element not yet reached, so it depends on this order. With
// starts 0, 1, 1, 2 a new element at 1 goes in at index 3.
void TweenRegistry::InsertElement(TweenNode& sequence, SequenceElement element) {
    auto& elements = sequence.elements;
    // After every element that starts no later, so equal starts keep the order they were added.
    auto at = std::upper_bound(elements.begin(), elements.end(), element.at,
                               [](double t, const SequenceElement& e) { return t < e.at; });
    elements.insert(at, std::move(element));
}

namespace {
// Prepend changes the sequence as well as answering: elements at 0 and 2 with duration 3 and a
// length of 1 move to 1 and 3, and the duration becomes 4. Call it once for each addition.
double PlaceOf(TweenNode& sequence, EPlace place, double at, double length) {
    switch (place) {
        case EPlace::Append:
            return sequence.duration;
        case EPlace::Join:
            return sequence.lastAt;
        case EPlace::Insert:
            return std::max(0.0, at);
        case EPlace::Prepend:
            for (SequenceElement& e : sequence.elements) e.at += length;
            sequence.duration += length;
            return 0.0;
    }
    return 0.0;
}
}  // namespace

// Loops and speed are settled before the length is read, since an endless tween's negative loop
// count would spoil it. A tweener with delay 0.5, duration 1 and 2 loops is 2.5 long; appended to
// a sequence of 3 it starts at 3 and the duration becomes 5.5.
void TweenRegistry::AddTween(TweenNode& sequence, EPlace place, double at, TweenKey key) {
    TweenNode* child = Find(key);
    if (!child || child == &sequence || child->parent != NO_NODE || child->startFired || child->elapsed > 0) {
        Debug::LogError("Tween: only a new tween that is in no sequence can be added to a sequence");
        return;
    }
    if (child->Endless()) {
        Debug::LogWarning("Tween: an endless tween inside a sequence plays one loop");
        child->loops = 1;
    }
    if (child->speedBased) {
        Debug::LogWarning("Tween: a tween inside a sequence cannot be speed based; its speed is taken as its duration");
        child->speedBased = false;
    }
    child->parent = sequence.index;
    // Pause and Play act on top-level tweens, so the pause is lifted here; from now on the
    // sequence drives it.
    child->paused = false;
    if (child->kind == ENodeKind::Sequence) child->Fix();
    _activeDirty = true;
    const double length = child->FullLength();
    const double start = PlaceOf(sequence, place, at, length);
    sequence.lastAt = start;
    // A joined or inserted tween may end before the current end, which then stays.
    sequence.duration = std::max(sequence.duration, start + length);
    InsertElement(sequence, SequenceElement{start, length, child->index, {}, false, false});
}

// Takes no time itself, but one inserted at 5 into a sequence of 3 stretches it to 5 so that it is
// reached.
void TweenRegistry::AddCallback(TweenNode& sequence, EPlace place, double at, Action<> callback) {
    const double start = PlaceOf(sequence, place, at, 0.0);
    sequence.lastAt = start;
    sequence.duration = std::max(sequence.duration, start);
    InsertElement(sequence, SequenceElement{start, 0.0, NO_NODE, std::move(callback), false, false});
}

// Adds no element, only room. After a duration of 2 and an interval of 1, the next Append starts
// at 3 and a Join at 2, together with the interval.
void TweenRegistry::AddInterval(TweenNode& sequence, EPlace place, double seconds) {
    seconds = std::max(0.0, seconds);
    if (place == EPlace::Prepend) {
        PlaceOf(sequence, EPlace::Prepend, 0.0, seconds);
        sequence.lastAt = 0.0;
        return;
    }
    sequence.lastAt = sequence.duration;
    sequence.duration += seconds;
}

// The count is taken first, so tweens that a Complete callback creates with the same id survive.
// An id of kind None matches the tweens that have no id.
int TweenRegistry::KillById(const TweenId& id, bool complete) {
    int killed = 0;
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        TweenNode& n = *_nodes[_active[i]];
        if (!IsTopLevel(n) || !(n.id == id)) continue;
        if (complete) Complete(n);
        // Does nothing if Complete already ended it; otherwise it kills an endless tween or one
        // its callback restarted.
        Die(n);
        ++killed;
    }
    return killed;
}

// Matches the target alone: an object that merely guards a tween does not select it.
int TweenRegistry::KillByTarget(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        TweenNode& n = *_nodes[_active[i]];
        if (!IsTopLevel(n) || !n.hasTarget || n.target.Get() != target) continue;
        if (complete) Complete(n);
        Die(n);
        ++killed;
    }
    return killed;
}

// Iterating directly is fine here because Die runs no callbacks and leaves _active as it is.
// Nested tweens die but are not counted.
int TweenRegistry::KillAll() {
    int killed = 0;
    for (uint32_t index : _active) {
        TweenNode& n = *_nodes[index];
        if (!IsTopLevel(n)) continue;
        Die(n);
        ++killed;
    }
    return killed;
}

// An id of kind None spares the tweens without an id.
int TweenRegistry::KillAllExcept(const TweenId& id) {
    int killed = 0;
    for (uint32_t index : _active) {
        TweenNode& n = *_nodes[index];
        if (!IsTopLevel(n) || n.id == id) continue;
        Die(n);
        ++killed;
    }
    return killed;
}

bool TweenRegistry::AnyWithId(const TweenId& id, bool playingOnly) {
    for (uint32_t index : _active) {
        const TweenNode& n = *_nodes[index];
        if (IsTopLevel(n) && n.id == id && (!playingOnly || !n.paused)) return true;
    }
    return false;
}

bool TweenRegistry::AnyWithTarget(const Object* target, bool playingOnly) {
    if (!target) return false;
    for (uint32_t index : _active) {
        const TweenNode& n = *_nodes[index];
        if (IsTopLevel(n) && n.hasTarget && n.target.Get() == target && (!playingOnly || !n.paused)) return true;
    }
    return false;
}

// Counted one by one, as _active can hold dead or nested entries until the next Collect. Paused
// tweens count too.
int TweenRegistry::ActiveCount() {
    int count = 0;
    for (uint32_t index : _active) count += IsTopLevel(*_nodes[index]) ? 1 : 0;
    return count;
}

}  // namespace Engine::TweenDetail
