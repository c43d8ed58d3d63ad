#pragma once

#include "engine/render/DrawList.h"

namespace Engine {

class Renderer;

// Keeps every renderer filed by object and turns the scene into the frame's draw list: what is
// visible (renderer enabled, object active in the hierarchy, something to show), sorted as it is
// drawn, with mask ranges resolved, and per camera the items its culling mask lets through.
class RenderModel {
public:
    // Rebuilds the draw list (the render phase does this every frame).
    static const DrawList& Build();
    // The list of the last build.
    static const DrawList& Current();
    // This frame's list, built now unless the render phase already built it (for backends that
    // draw in the same phase).
    static const DrawList& FrameList();

    // Engine side: renderers file themselves on construction and leave on destruction.
    static void Register(Renderer* renderer);
    static void Unregister(Renderer* renderer);
    static void Reset();
};

}  // namespace Engine
