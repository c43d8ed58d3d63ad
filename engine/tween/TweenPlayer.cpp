/*
 * Moves a tween's playhead to a given time, writes the value due there and runs the callbacks
 * passed on the way. Play splits by kind: a tweener eases its progress straight into its channel,
 * while a sequence maps time to a loop and a timeline position, and RenderContent plays the nested
 * tweens up to it. Progress is kept in the node itself (elapsed, loop, completedLoops,
 * startFired), so calls must follow one another on the same node. After each callback the root's
 * guard is checked; once it is broken, Interrupted or false travels up and the state is left to
 * whoever took over.
 */
#include "engine/tween/TweenPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/HandlerCall.h"
#include "engine/tween/TweenRegistry.h"

namespace Engine::TweenDetail {

namespace {

TweenNode& Child(const SequenceElement& e) { return TweenRegistry::Instance().NodeAt(e.node); }

}  // namespace

// The depth count makes SetCallback park new callbacks in `pending` while one is running, so the
// reference taken here stays valid through the call. Only the outermost return moves them in; a
// nested firing leaves them waiting.
bool TweenPlayer::FireSet(TweenNode& n, ECallback which, const PlayGuard& g) {
    ++n.firingDepth;
    const Action<>& callback = n.Callback(which);
    CallHandler(callback.Owner(), "tween callback", [&callback] { callback.Invoke(); });
    if (--n.firingDepth == 0 && n.pendingMask != 0) {
        for (size_t i = 0; i < CALLBACK_COUNT; ++i) {
            if (n.pendingMask & (1u << i)) n.callbacks[i] = std::move(n.pending[i]);
        }
        n.pendingMask = 0;
        SyncCallbackMask(n);
    }
    return !g.Intact();
}

// With a loop of 2 s and a linear ease, local 0.5 gives position 0.5; in an odd yoyo loop the same
// local gives progress 0.25, turned to 0.75, so position 1.5.
double TweenPlayer::EasedPosition(const TweenNode& n, int loop, double local) {
    const double length = n.LoopLength();
    if (length <= TIME_EPSILON) return 0;
    return length * EaseAt(n, loop, local * n.inverseLength);
}

// Both parts run once in a node's life: a rewind leaves the flags set, so a replay starts from the
// same captured value.
void TweenPlayer::Capture(TweenNode& n, bool topLevel) {
    if (!n.captured) {
        if (n.channel) n.channel->Capture(n.relative, n.from);
        n.captured = true;
    }
    if (!n.durationResolved) {
        n.durationResolved = true;
        // Until here the duration of a speed based tween holds its speed. A distance of 10 at
        // speed 5 becomes a duration of 2. The start value must be captured first, as the distance
        // is asked of the channel afterwards.
        if (n.speedBased && topLevel) {
            const double speed = n.duration;
            const double distance = n.channel ? n.channel->Distance() : 0.0;
            n.duration = speed > 0 ? distance / speed : 0.0;
        }
        n.inverseLength = n.duration > 0 ? 1.0 / n.duration : 0.0;
    }
}

// Progress 0 in loop 0 writes the captured start value back. Clearing startFired lets the next
// pass fire Start again.
void TweenPlayer::Unreach(TweenNode& n) {
    if (n.startFired && n.captured && n.channel && n.GuardsAlive()) n.channel->Write(0.0f, 0.0f);
    n.startFired = false;
    n.completedLoops = 0;
    n.loop = 0;
}

EPlay TweenPlayer::Play(TweenNode& node, double to, bool events, bool topLevel, const PlayGuard& guard) {
    return node.kind == ENodeKind::Tweener ? PlayTweener(node, to, events, topLevel, guard)
                                           : PlaySequence(node, to, events, topLevel, guard);
}

// With delay 1, duration 2 and 3 loops, time 5.5 gives t 4.5, which is loop 2 at progress 0.25.
// The old elapsed tells whether the move runs forward or back.
EPlay TweenPlayer::PlayTweener(TweenNode& n, double to, bool events, bool topLevel, const PlayGuard& g) {
    const double from = n.elapsed;
    n.elapsed = to;
    if (!Reached(to, n.delay)) {
        // Inside a sequence that went back before this tween's start: its start value again.
        Unreach(n);
        return EPlay::Continue;
    }
    // A nested tween whose object is gone is passed over, so the rest of its sequence plays on; a
    // top-level one reports it and dies.
    if (!n.GuardsAlive()) return topLevel ? EPlay::TargetGone : EPlay::Continue;
    if (!n.startFired) {
        Capture(n, topLevel);
        n.startFired = true;
        n.completedLoops = 0;
        if (events && Fire(n, ECallback::Start, g)) return EPlay::Interrupted;
        // The Start callback may have destroyed the object that is about to be written to.
        if (!n.GuardsAlive()) return topLevel ? EPlay::TargetGone : EPlay::Continue;
    }

    const double length = n.duration;
    int loop = 0;
    double progress = 1.0;
    bool finished = false;
    int completed = 0;
    if (length <= TIME_EPSILON) {
        // A loop of no length: one loop per frame on its own, all of them at once in a sequence.
        if (topLevel) {
            loop = n.completedLoops;
            finished = !n.Endless() && loop + 1 >= n.loops;
        } else {
            loop = n.loops - 1;
            finished = true;
        }
        completed = loop + 1;
    } else {
        const double t = std::max(0.0, to - n.delay);
        // At the full length the last loop is held at progress 1. LoopAt would open one loop more
        // at progress 0, and a restarting tween would end on its start value.
        finished = !n.Endless() && Reached(t, length * n.loops);
        if (finished) {
            loop = n.loops - 1;
        } else {
            loop = n.loop = LoopAt(n.loop, t, length);
            progress = std::clamp((t - loop * length) * n.inverseLength, 0.0, 1.0);
        }
        completed = finished ? n.loops : loop;
    }

    if (n.channel) {
        const float loops = n.loopType == ELoopType::Incremental ? static_cast<float>(loop) : 0.0f;
        n.channel->Write(EaseAt(n, loop, progress), loops);
    }
    if (events && Fire(n, ECallback::Update, g)) return EPlay::Interrupted;

    // Running back fires no loop callbacks. Lowering the count lets the same loops be counted and
    // announced again on the way forward.
    if (to < from) {
        n.completedLoops = std::min(n.completedLoops, completed);
        return EPlay::Continue;
    }
    // Taken before the count is raised below. It also keeps a tween that has already finished from
    // completing twice when its end is rendered again.
    const bool completesNow = finished && n.completedLoops < n.loops;
    // One long frame can pass several loops, and each of them gets its StepComplete.
    while (n.completedLoops < completed) {
        ++n.completedLoops;
        if (events && Fire(n, ECallback::StepComplete, g)) return EPlay::Interrupted;
    }
    if (!completesNow) return EPlay::Continue;
    if (events && Fire(n, ECallback::Complete, g)) return EPlay::Interrupted;
    return EPlay::Finished;
}

// A sequence's delay lies inside every loop, so time maps to loops without taking the delay off
// first; RenderContent adds it to the element starts.
EPlay TweenPlayer::PlaySequence(TweenNode& n, double to, bool events, bool topLevel, const PlayGuard& g) {
    const double from = n.elapsed;
    n.elapsed = to;
    n.Fix();
    if (!n.GuardsAlive()) return topLevel ? EPlay::TargetGone : EPlay::Continue;
    if (!n.startFired) {
        n.startFired = true;
        n.loop = 0;
        n.position = 0;
        n.completedLoops = 0;
        if (events && Fire(n, ECallback::Start, g)) return EPlay::Interrupted;
    }

    const double length = n.LoopLength();
    if (length <= TIME_EPSILON) return PlayEmptyLoops(n, events, topLevel, g);

    const bool finished = !n.Endless() && Reached(to, length * n.loops);
    const int loop = finished ? n.loops - 1 : LoopAt(n.loop, to, length);
    // With loops of 2 s and 3 of them, time 6 is the end of loop 2 (local 2), not the start of a
    // loop 3.
    const double local = finished ? length : std::clamp(to - loop * length, 0.0, length);

    if (to >= from) {
        // Each loop passed is played to its end before the next begins, so a long frame skips no
        // element or callback. From time 1 to 5 with loops of 2 s, loops 0 and 1 are finished,
        // then loop 2 is rendered to local 1.
        while (n.loop < loop) {
            if (!RenderLoop(n, length, events, g)) return EPlay::Interrupted;
            ++n.completedLoops;
            if (events && Fire(n, ECallback::StepComplete, g)) return EPlay::Interrupted;
            BeginLoop(n, n.loop + 1);
        }
        if (!RenderLoop(n, local, events, g)) return EPlay::Interrupted;
        if (events && Fire(n, ECallback::Update, g)) return EPlay::Interrupted;
        if (!finished || n.completedLoops >= n.loops) return EPlay::Continue;
        // The loop above counted all loops but the last, which is counted here.
        n.completedLoops = n.loops;
        if (events && Fire(n, ECallback::StepComplete, g)) return EPlay::Interrupted;
        if (events && Fire(n, ECallback::Complete, g)) return EPlay::Interrupted;
        return EPlay::Finished;
    }

    // Backwards: only inside a sequence whose own ease or yoyo runs it back.
    if (loop < n.loop) {
        // Stand at the end of that earlier loop, then run back within it.
        RewindContent(n);
        n.loop = loop;
        n.position = 0;
        // An odd yoyo loop ends at the timeline's start, where the rewind has just left the
        // content, so it needs no render.
        if (!(n.loopType == ELoopType::Yoyo && (loop & 1))) RenderLoop(n, length, false, g);
    }
    n.completedLoops = std::min(n.completedLoops, loop);
    if (!RenderLoop(n, local, events, g)) return EPlay::Interrupted;
    if (events && Fire(n, ECallback::Update, g)) return EPlay::Interrupted;
    return EPlay::Continue;
}

EPlay TweenPlayer::PlayEmptyLoops(TweenNode& n, bool events, bool topLevel, const PlayGuard& g) {
    // A loop of no length advances at most one loop per frame, or else an endless one would
    // never let the frame end. Inside a sequence its (finite) loops all pass at once.
    const int runs = topLevel ? 1 : std::max(0, n.loops - n.completedLoops);
    for (int i = 0; i < runs; ++i) {
        if (n.completedLoops > 0) {
            RewindContent(n);
            n.loop = n.completedLoops;
        }
        n.position = 0;
        // Equal positions take the forward branch, which enters the elements standing at the
        // start.
        if (!RenderContent(n, 0, 0, events, g)) return EPlay::Interrupted;
        ++n.completedLoops;
        if (events && Fire(n, ECallback::StepComplete, g)) return EPlay::Interrupted;
        if (!n.Endless() && n.completedLoops >= n.loops) {
            if (events && Fire(n, ECallback::Complete, g)) return EPlay::Interrupted;
            return EPlay::Finished;
        }
    }
    return EPlay::Continue;
}

// Eases the local time of the current loop into a timeline position and plays the content from the
// last position to it. False means a callback broke the guard.
bool TweenPlayer::RenderLoop(TweenNode& n, double local, bool events, const PlayGuard& g) {
    const double from = n.position;
    const double to = EasedPosition(n, n.loop, local);
    // Set first: a callback below may rewind this sequence and own its state from then on.
    n.position = to;
    return RenderContent(n, from, to, events, g);
}

void TweenPlayer::BeginLoop(TweenNode& n, int loop) {
    n.loop = loop;
    // A yoyo turns round where it stands; every other loop replays the timeline from its start,
    // so what the last loop moved goes back to the captured start values first.
    if (n.loopType == ELoopType::Yoyo) return;
    RewindContent(n);
    n.position = 0;
}

bool TweenPlayer::RenderContent(TweenNode& n, double from, double to, bool events, const PlayGuard& g) {
    const double delay = n.delay;
    auto& elements = n.elements;
    if (to >= from) {
        // Sorted by start, so a later element that writes the same value writes last.
        for (size_t i = 0; i < elements.size(); ++i) {
            SequenceElement& e = elements[i];
            const double start = delay + e.at;
            if (!Reached(to, start)) break;
            if (e.done) continue;
            if (e.node == NO_NODE) {
                // Marked before the call, since the callback may rewind this sequence and clear
                // these flags itself.
                e.reached = e.done = true;
                if (events && !e.callback.IsEmpty()) {
                    CallHandler(e.callback.Owner(), "sequence callback", [&e] { e.callback.Invoke(); });
                    if (!g.Intact()) return false;
                }
                continue;
            }
            TweenNode& child = Child(e);
            if (!e.reached) {
                e.reached = true;
                child.elapsed = 0;
            }
            // Held to the element's length, so a long step lands exactly on the nested tween's
            // end.
            const double childTo = std::clamp(to - start, 0.0, e.length);
            // Glide returns true even when its update callback broke the guard, so that is checked
            // separately.
            if (events && Glide(child, childTo, g)) {
                if (!g.Intact()) return false;
                continue;
            }
            if (Play(child, childTo, events, false, g) == EPlay::Interrupted) return false;
            e.done = child.completedLoops >= child.loops;
        }
        return true;
    }
    // Backwards: latest first, so the earliest start value is written last.
    for (size_t i = elements.size(); i-- > 0;) {
        SequenceElement& e = elements[i];
        if (!e.reached) continue;
        const double start = delay + e.at;
        if (e.node == NO_NODE) {
            // Going back over a callback runs it too and arms it again for the next forward pass.
            if (!Reached(to, start)) {
                e.reached = e.done = false;
                if (events && !e.callback.IsEmpty()) {
                    CallHandler(e.callback.Owner(), "sequence callback", [&e] { e.callback.Invoke(); });
                    if (!g.Intact()) return false;
                }
            }
            continue;
        }
        TweenNode& child = Child(e);
        // The position lies before the nested tween's start, so all of it is undone rather than
        // played back.
        if (!Reached(to, start)) {
            Rewind(child);
            e.reached = e.done = false;
            continue;
        }
        const double childTo = std::clamp(to - start, 0.0, e.length);
        // The position is still past this tween's end, or has not moved back within it, so nothing
        // changes.
        if (childTo >= child.elapsed) continue;
        if (Play(child, childTo, events, false, g) == EPlay::Interrupted) return false;
        e.done = child.completedLoops >= child.loops;
    }
    return true;
}

// Undone latest first: when two elements moved the same value, the start captured by the earlier
// one must be the last written.
void TweenPlayer::RewindContent(TweenNode& n) {
    for (size_t i = n.elements.size(); i-- > 0;) {
        SequenceElement& e = n.elements[i];
        if (e.reached && e.node != NO_NODE) Rewind(Child(e));
        e.reached = e.done = false;
    }
}

void TweenPlayer::Rewind(TweenNode& n) {
    if (n.kind == ENodeKind::Tweener) {
        Unreach(n);
    } else {
        RewindContent(n);
        n.loop = 0;
        n.position = 0;
        n.completedLoops = 0;
        n.startFired = false;
    }
    n.elapsed = 0;
}

// Sets the node as if it had played to its end. No callback runs, so the render results need no
// check.
void TweenPlayer::RenderEnd(TweenNode& n) {
    const PlayGuard silent = PlayGuard::Of(n);
    const int last = std::max(0, n.loops - 1);
    if (n.kind == ENodeKind::Tweener) {
        Capture(n, n.parent == NO_NODE);
        n.startFired = true;
        if (n.channel && n.GuardsAlive()) {
            const float loops = n.loopType == ELoopType::Incremental ? static_cast<float>(last) : 0.0f;
            n.channel->Write(EaseAt(n, last, 1.0), loops);
        }
    } else {
        n.Fix();
        n.startFired = true;
        // Play the last loop through from its start, silently.
        RewindContent(n);
        n.loop = last;
        n.position = 0;
        // A yoyo that ends on the way back first plays there, so its nested tweens are entered and
        // have captured their start values, then runs back. With 2 loops the last is loop 1, and
        // the content ends at its start.
        const bool backwards = n.loopType == ELoopType::Yoyo && (last & 1);
        if (backwards) {
            n.loop = 0;
            RenderLoop(n, n.LoopLength(), false, silent);
            n.loop = last;
        }
        RenderLoop(n, n.LoopLength(), false, silent);
    }
    n.completedLoops = n.loops;
    n.elapsed = n.FullLength();
}

}  // namespace Engine::TweenDetail
