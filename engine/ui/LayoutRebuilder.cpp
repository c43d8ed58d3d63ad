/*
 * Either lays out a subtree at once, ignoring a null root, or marks a rectangle for the next pass.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/LayoutTracker.h"

namespace Engine {

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot) {
    if (layoutRoot) CanvasUpdate::LayoutSubtree(layoutRoot);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) { LayoutTracker::MarkDirty(rect); }

}  // namespace Engine
