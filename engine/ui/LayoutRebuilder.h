#pragma once

namespace Engine {

class RectTransform;

// Layout follows every change in the frame's layout pass; these ask for it sooner, or for more.
struct LayoutRebuilder {
    LayoutRebuilder() = delete;
    // Lays out the subtree at `layoutRoot` now (after adding rows to a list, say), so its sizes
    // can be read in the same step.
    static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);
    // Lays out `rect`'s layout root in the next pass even though nothing the pass watches
    // changed (a value the layout reads through code of its own).
    static void MarkLayoutForRebuild(RectTransform* rect);
};

}  // namespace Engine
