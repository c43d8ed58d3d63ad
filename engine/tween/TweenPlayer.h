#pragma once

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
    // Every part already reached writes its captured start back, latest first; state to zero.
    static void Rewind(TweenNode& node);
    // The values of its end, without callbacks.
    static void RenderEnd(TweenNode& node);
    // Runs a callback of `node`; true when it broke the guard.
    static bool Fire(TweenNode& node, ECallback which, const PlayGuard& guard);

private:
    static EPlay PlayTweener(TweenNode& n, double to, bool events, bool topLevel, const PlayGuard& g);
    static EPlay PlaySequence(TweenNode& n, double to, bool events, bool topLevel, const PlayGuard& g);
    static EPlay PlayEmptyLoops(TweenNode& n, bool events, bool topLevel, const PlayGuard& g);
    static bool RenderLoop(TweenNode& n, double local, bool events, const PlayGuard& g);
    static bool RenderContent(TweenNode& n, double from, double to, bool events, const PlayGuard& g);
    static void BeginLoop(TweenNode& n, int loop);
    static void RewindContent(TweenNode& n);
    static void Capture(TweenNode& n, bool topLevel);
    static void Unreach(TweenNode& n);
    static float EaseAt(const TweenNode& n, int loop, double progress);
    static double EasedPosition(const TweenNode& n, int loop, double local);
};

}  // namespace Engine::TweenDetail
