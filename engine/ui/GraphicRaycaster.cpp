#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasBatch.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICast.h"

namespace Engine {

namespace {

// The raycaster that speaks for a canvas: its first enabled one; null when it has one but all
// are off (`present` tells which). A canvas without any takes hits all the same.
const GraphicRaycaster* RaycasterOf(const Canvas* c, bool& present) {
    present = false;
    const GraphicRaycaster* found = nullptr;
    ForEachOn<GraphicRaycaster>(c->gameObject(), [&](GraphicRaycaster* r) {
        present = true;
        if (!r->enabled()) return true;
        found = r;
        return false;
    });
    return found;
}

bool Facing(const Graphic* g) {
    // A graphic turned away from the viewer (mirrored through its back) is not hit.
    const Vector3 forward = g->transform()->TransformDirection(Vector3(0, 0, 1));
    return forward.z > -1e-4f;
}

// Calls `hit` for each hit, topmost first, until it returns false.
template <class F>
void Raycast(const Vector2& screen, F hit) {
    static std::vector<Canvas*> batches;
    static std::vector<GraphicEntry> entries;
    CanvasBatch::OrderedBatches(batches);
    // `hit` only records: nothing changes the canvases while this walks them.
    for (auto it = batches.rbegin(); it != batches.rend(); ++it) {
        const Canvas* canvas = *it;
        bool hasRaycaster = false;
        const GraphicRaycaster* raycaster = RaycasterOf(canvas, hasRaycaster);
        if (hasRaycaster && !raycaster) continue;
        entries.clear();
        CanvasBatch::Collect(*canvas, entries);
        const RectTransform* root = canvas->rectTransform();
        const bool checkFacing = raycaster ? raycaster->ignoreReversedGraphics : true;
        for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
            const Graphic* g = e->graphic;
            if (!g->raycastTarget || !e->blocksRaycasts) continue;
            if (checkFacing && !Facing(g)) continue;
            const Vector3 world = CanvasBatch::ScreenToWorld(*canvas, screen, g->transform()->position().z);
            if (e->clipped) {
                const Vector3 p = root->InverseTransformPoint(world);
                if (p.x < e->clip.xMin() || p.x > e->clip.xMax() || p.y < e->clip.yMin() || p.y > e->clip.yMax())
                    continue;
            }
            const Vector3 local = g->transform()->InverseTransformPoint(world);
            if (!g->HitTest(Vector2(local.x, local.y))) continue;
            RaycastResult r;
            r.gameObject = g->gameObject();
            r.graphic = const_cast<Graphic*>(g);
            r.canvas = const_cast<Canvas*>(canvas);
            r.screenPosition = screen;
            r.worldPosition = world;
            if (!hit(r)) return;
        }
    }
}

}  // namespace

RaycastResult GraphicRaycaster::RaycastTopmost(const Vector2& screen) {
    RaycastResult found;
    Raycast(screen, [&](const RaycastResult& r) {
        found = r;
        return false;
    });
    return found;
}

void GraphicRaycaster::RaycastAll(const Vector2& screen, std::vector<RaycastResult>& out) {
    out.clear();
    Raycast(screen, [&](const RaycastResult& r) {
        out.push_back(r);
        return true;
    });
}

void GraphicRaycaster::RegisterType(TypeRegistry& registry) {
    registry.Register<GraphicRaycaster>("GraphicRaycaster")
        .Base<Behaviour>()
        .Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
}

}  // namespace Engine
