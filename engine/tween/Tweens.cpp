/*
 * Thin entry points over the single TweenRegistry, which owns the nodes. Functions that make
 * something hand back a handle built from the node's key, while kill and query calls pass straight
 * through. InstallTweens links the registry to the engine by hooking its Update into the frame
 * loop and its Reset into the engine reset.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/core/FrameLoop.h"
#include "engine/tween/TweenRegistry.h"

namespace Engine {

using TweenDetail::TweenRegistry;

void InstallTweens() {
    // A second hook would run Update twice in a frame and play tweens at double speed.
    if (FrameLoop::HasHook("tween")) return;
    FrameLoop::AddHook(EFramePhase::Tween, HookPlace::TWEEN, "tween", [] { TweenRegistry::Instance().Update(); });
    RegisterReset("tween", [] { TweenRegistry::Instance().Reset(); });
}

namespace Tweens {

Tween Make(Object* target, std::unique_ptr<TweenChannel> channel, double duration) {
    auto& node = TweenRegistry::Instance().CreateTweener(std::move(channel), duration, target);
    return Tween(TweenRegistry::KeyOf(node));
}

Sequence NewSequence() { return Sequence(TweenRegistry::KeyOf(TweenRegistry::Instance().CreateSequence())); }

Tween DelayedCall(double seconds, Action<> callback, bool realTime) {
    // A tween with no channel writes nothing, so its duration is the wait and its completion is
    // the call. It has no target either, so killing by target does not find it.
    auto& node = TweenRegistry::Instance().CreateTweener(nullptr, seconds, nullptr);
    node.realTime = realTime;
    node.ease = EEase::Linear;
    TweenRegistry::Instance().SetCallback(node, TweenDetail::ECallback::Complete, std::move(callback));
    return Tween(TweenRegistry::KeyOf(node));
}

int Kill(const TweenId& id, bool complete) { return TweenRegistry::Instance().KillById(id, complete); }
int KillTarget(const Object* target, bool complete) { return TweenRegistry::Instance().KillByTarget(target, complete); }
int CompleteTarget(const Object* target) { return TweenRegistry::Instance().KillByTarget(target, true); }
int KillAll() { return TweenRegistry::Instance().KillAll(); }
int KillAllExcept(const TweenId& id) { return TweenRegistry::Instance().KillAllExcept(id); }
bool IsTweening(const TweenId& id, bool playingOnly) { return TweenRegistry::Instance().AnyWithId(id, playingOnly); }
bool IsTweeningTarget(const Object* target, bool playingOnly) {
    return TweenRegistry::Instance().AnyWithTarget(target, playingOnly);
}
int ActiveCount() { return TweenRegistry::Instance().ActiveCount(); }

void SetCapacity(int tweens, int sequences) {
    auto& registry = TweenRegistry::Instance();
    // Negative counts are taken as zero, so (-5, 10) asks for 10 slots. A request no larger than
    // the present slot count does nothing.
    const size_t wanted = static_cast<size_t>(std::max(0, tweens) + std::max(0, sequences));
    if (wanted > registry.SlotCount()) registry.Reserve(wanted);
}

}  // namespace Tweens
}  // namespace Engine
