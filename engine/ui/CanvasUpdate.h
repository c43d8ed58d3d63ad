#pragma once

namespace Engine {

class RectTransform;

// The frame's UI pass, in the render phase before anything is drawn: running fades advance,
// scalers write their canvases' scale, root canvases size themselves, and the layouts (text
// sizes, layout groups, size fitters) that anything changed since the last pass are computed
// again (see LayoutTracker); then the overlay canvases are turned into their draw list.
class CanvasUpdate {
public:
    // The render phase's UI step.
    static void RenderPhase();
    // Fades and layout once per frame, whoever asks first (a canvas drawn by the render model
    // before the UI step ran asks here).
    static void EnsureLaidOut();
    // Scalers, root rectangles and the layouts of every canvas that changed, now.
    static void RunLayout();
    // The same, laying out every canvas in full whether anything changed or not.
    static void RunFullLayout();
    // Layout of one subtree, now: sizes asked bottom-up, then set top-down, horizontally first.
    static void LayoutSubtree(RectTransform* root);
    static void Reset();
};

}  // namespace Engine
