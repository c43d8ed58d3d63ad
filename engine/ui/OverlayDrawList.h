#pragma once

#include "engine/render/DrawList.h"

namespace Engine {

// What the overlay canvases draw this frame, over everything the cameras drew: one entry in
// `cameras` (no camera, the whole screen, no clear, identity world-to-screen) whose items are
// in drawing order, with vertices in screen pixels (origin bottom left). A backend draws it
// after the render model's list, the same way it draws a camera's items. Camera and world
// canvases are not here: they are renderers in the render model's own list.
class OverlayDrawList {
public:
    static const DrawList& Build();
    static const DrawList& Current();
    static void Reset();
};

}  // namespace Engine
