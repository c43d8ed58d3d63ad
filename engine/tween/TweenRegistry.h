#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/TweenNode.h"

namespace Engine::TweenDetail {

enum class EPlace { Append, Join, Insert, Prepend };

// Recomputes which callbacks of a node are set.
void SyncCallbackMask(TweenNode& n);

// Every tween, sequence and delayed call of the process, in slots that are reused: a slot's
// generation changes when its tween dies, so stale handles find nothing. Top-level tweens
// advance once per frame in the tween phase, in creation order; a dead tween's slot is freed
// only after the phase, so a callback that kills its own tween never pulls memory from under it.
class TweenRegistry {
public:
    static TweenRegistry& Instance();

    // The live node a handle names (nested ones included), or null.
    TweenNode* Find(TweenKey key);
    TweenNode& NodeAt(uint32_t index) { return *_nodes[index]; }
    static TweenKey KeyOf(const TweenNode& n) { return {n.index, n.generation}; }
    // The top-level tween a node plays in (itself when it is one).
    TweenNode& RootOf(TweenNode& n);

    TweenNode& CreateTweener(std::unique_ptr<TweenChannel> channel, double duration, Object* writesTo);
    TweenNode& CreateSequence();

    // The tween phase of one frame.
    void Update();
    // Drops every tween without callbacks (engine reset).
    void Reset();
    // Pre-sizes storage; it grows on demand anyway.
    void Reserve(size_t nodes);
    size_t SlotCount() const { return _nodes.size(); }

    void Kill(TweenNode& n);
    void Complete(TweenNode& n);
    void Rewind(TweenNode& n);
    void Restart(TweenNode& n);
    void Pause(TweenNode& n);
    void Play(TweenNode& n);
    void SetCallback(TweenNode& n, ECallback which, Action<> callback);
    void SetTarget(TweenNode& n, Object* target);

    void AddTween(TweenNode& sequence, EPlace place, double at, TweenKey child);
    void AddCallback(TweenNode& sequence, EPlace place, double at, Action<> callback);
    void AddInterval(TweenNode& sequence, EPlace place, double seconds);

    int KillById(const TweenId& id, bool complete);
    int KillByTarget(const Object* target, bool complete);
    int KillAll();
    int KillAllExcept(const TweenId& id);
    bool AnyWithId(const TweenId& id, bool playingOnly);
    bool AnyWithTarget(const Object* target, bool playingOnly);
    int ActiveCount();

private:
    TweenRegistry() = default;

    TweenNode& Acquire(ENodeKind kind);
    void Advance(TweenNode& n, double dt);
    void Die(TweenNode& n);
    void Release(TweenNode& n);
    void Collect();
    static void InsertElement(TweenNode& sequence, SequenceElement element);
    bool IsTopLevel(const TweenNode& n) const { return n.alive && n.parent == NO_NODE; }

    std::vector<std::unique_ptr<TweenNode>> _nodes;
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _active;     // top-level, in creation order
    std::vector<uint32_t> _graveyard;  // dead, to be freed after the phase
    bool _activeDirty = false;
};

}  // namespace Engine::TweenDetail
