#pragma once

namespace Engine {

class RectTransform;

// Layout is computed for every canvas in each frame's layout pass; these ask for it sooner.
struct LayoutRebuilder {
    LayoutRebuilder() = delete;
    // Lays out the subtree at `layoutRoot` now (after adding rows to a list, say), so its sizes
    // can be read in the same step.
    static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);
    // Nothing to do: the next layout pass covers it. Kept for callers written against the
    // mark-and-wait style.
    static void MarkLayoutForRebuild(RectTransform* rect) { (void)rect; }
};

}  // namespace Engine
