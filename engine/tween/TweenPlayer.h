#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/tween/TweenNode.h"

namespace Engine::TweenDetail {

enum class EPlay {
    Continue,     // still playing
    Finished,     // played its last loop; its complete callback has run
    Interrupted,  // a callback killed, rewound, restarted, paused or completed the top-level tween
    TargetGone,   // its target or the object it writes to was destroyed
};

// The top-level tween whose advance is running; callbacks that take it over break the guard.
struct PlayGuard {
    TweenNode* root = nullptr;
    uint32_t generation = 0;
    uint32_t epoch = 0;

    static PlayGuard Of(TweenNode& root) { return {&root, root.generation, root.epoch}; }
    bool Intact() const { return root->alive && root->generation == generation && root->epoch == epoch; }
};

// Moves playheads and writes values. Times are a node's own: delay included, from 0 to its full
// length. Without `events` nothing but values is written (completing, rewinding).
class TweenPlayer {
public:
    static EPlay Play(TweenNode& node, double to, bool events, bool topLevel, const PlayGuard& guard);
    // A tween moved forward to `to` inside the loop it is in: no start, no loop end, no
    // completion on the way, so only its value (and its update callback) is due. False, with
    // nothing changed, when the move holds more than that and needs Play.
    [[gnu::always_inline]] static bool Glide(TweenNode& n, double to, const PlayGuard& g) {
        if (n.kind != ENodeKind::Tweener || !n.startFired || to < n.elapsed) return false;
        const double length = n.duration;
        if (length <= TIME_EPSILON) return false;
        const double t = to - n.delay;
        if (t < 0 || (!n.Endless() && Reached(t, length * n.loops))) return false;
        const int loop = LoopAt(n.loop, t, length);
        if (loop != n.completedLoops || !n.GuardsAlive()) return false;
        n.elapsed = to;
        n.loop = loop;
        if (n.channel) {
            const double progress = std::clamp((t - loop * length) * n.inverseLength, 0.0, 1.0);
            const float loops = n.loopType == ELoopType::Incremental ? static_cast<float>(loop) : 0.0f;
            n.channel->Write(EaseAt(n, loop, progress), loops);
        }
        Fire(n, ECallback::Update, g);
        return true;
    }
    // Every part already reached writes its captured start back, latest first; state to zero.
    static void Rewind(TweenNode& node);
    // The values of its end, without callbacks.
    static void RenderEnd(TweenNode& node);
    // Runs a callback of `node`; true when it broke the guard.
    static bool Fire(TweenNode& node, ECallback which, const PlayGuard& guard) {
        return node.HasCallback(which) && FireSet(node, which, guard);
    }

private:
    static bool FireSet(TweenNode& node, ECallback which, const PlayGuard& guard);
    static EPlay PlayTweener(TweenNode& n, double to, bool events, bool topLevel, const PlayGuard& g);
    static EPlay PlaySequence(TweenNode& n, double to, bool events, bool topLevel, const PlayGuard& g);
    static EPlay PlayEmptyLoops(TweenNode& n, bool events, bool topLevel, const PlayGuard& g);
    static bool RenderLoop(TweenNode& n, double local, bool events, const PlayGuard& g);
    static bool RenderContent(TweenNode& n, double from, double to, bool events, const PlayGuard& g);
    static void BeginLoop(TweenNode& n, int loop);
    static void RewindContent(TweenNode& n);
    static void Capture(TweenNode& n, bool topLevel);
    static void Unreach(TweenNode& n);
    static float EaseAt(const TweenNode& n, int loop, double progress) {
        double u = progress;
        if (n.loopType == ELoopType::Yoyo && (loop & 1)) u = 1.0 - u;  // the way back replays the way there
        if (n.hasCurve) {
            const float last = n.curve.keys.empty() ? 0.0f : n.curve.keys.back().time;
            return n.curve.Evaluate(static_cast<float>(u) * last);
        }
        return Ease::Evaluate(n.ease, static_cast<float>(u));
    }
    // The loop a time falls in, found from the last one (nearly always the same or the next, and
    // cheaper than a division); a boundary reached within TIME_EPSILON opens the next loop.
    static int LoopAt(int loop, double t, double loopLength) {
        while (Reached(t, (loop + 1) * loopLength)) ++loop;
        while (loop > 0 && !Reached(t, loop * loopLength)) --loop;
        return loop;
    }
    static double EasedPosition(const TweenNode& n, int loop, double local);
};

}  // namespace Engine::TweenDetail
