#include "engine/ui/LayoutRebuilder.h"

#include "engine/ui/CanvasUpdate.h"

namespace Engine {

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot) {
    if (layoutRoot) CanvasUpdate::LayoutSubtree(layoutRoot);
}

}  // namespace Engine
