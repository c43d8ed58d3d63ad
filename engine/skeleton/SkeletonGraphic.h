#pragma once

#include "engine/skeleton/SkeletonAnimation.h"

namespace Engine {

// A skeleton drawn on a UI canvas: the same model, tracks and notifications as a scene
// skeleton; only where it is drawn differs, which is the UI's business (a SkeletonGraphicLook
// beside it draws it among the canvas's graphics).
class SkeletonGraphic : public SkeletonAnimation {
public:
    // UI hit testing: whether the skeleton's bounds catch pointer events.
    bool raycastTarget = false;
};

}  // namespace Engine
