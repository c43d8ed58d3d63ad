#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class TypeRegistry;

// Pointer hits on canvases. Every enabled canvas takes part; a canvas whose raycaster is switched
// off does not. A hit is an enabled raycast-target graphic whose rectangle holds the point,
// inside every clip above it, not under a canvas group that lets hits through. The topmost is
// the last drawn: overlay canvases above camera canvases, then by sorting order, then the
// later in the hierarchy.
class GraphicRaycaster final : public Behaviour {
public:
    bool ignoreReversedGraphics = true;

    // The topmost hit at a screen point (origin bottom left), or an invalid result.
    static RaycastResult RaycastTopmost(const Vector2& screen);
    // Every hit, topmost first.
    static void RaycastAll(const Vector2& screen, std::vector<RaycastResult>& out);

    static void RegisterType(TypeRegistry& registry);
};

}  // namespace Engine
