/*
 * Flattens a canvas's hierarchy into a list of graphics and turns that list into triangles.
 * Collect walks the tree depth first, gathering fade, raycast and clip state on the way down, and
 * leaves one entry per enabled graphic in drawing order. EmitBatch then fills a mesh for each
 * visible entry, clips it in the root canvas's local space and writes it to the draw list, either
 * in world space or in screen pixels. OrderedBatches sorts the canvases that draw their own batch,
 * and the conversion methods map between screen and world through the same camera choice.
 */
#include "engine/ui/CanvasBatch.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawListWriter.h"
#include "engine/render/HierarchyOrder.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICast.h"
#include "engine/ui/UIMesh.h"

namespace Engine {

namespace {

// What a branch inherits from the objects above it. Walk takes it by value, so a group or mask
// changes its own object and descendants but not its siblings.
struct WalkState {
    float alpha = 1.0f;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
};

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Boxes that don't overlap give an empty box, not a negative one: 0..10 and 20..30 yield x0 =
    // 20 and x1 = 10, which becomes 20..20.
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// The rectangle of `rt` as an axis-aligned box in the local space of `root`.
Rect RectIn(const RectTransform* rt, const RectTransform* root, const Vector4& padding) {
    Rect r = rt->rect();
    // Padding moves each side inwards: x left, y bottom, z right, w top. A rectangle from 0 to 100
    // with x = 10 and z = 20 keeps 10 to 80; negative padding widens it.
    r = Rect::MinMaxRect(r.xMin() + padding.x, r.yMin() + padding.y, r.xMax() - padding.z, r.yMax() - padding.w);
    const Matrix4x4 toRoot = root->worldToLocalMatrix() * rt->localToWorldMatrix();
    Vector2 lo(INFINITY, INFINITY), hi(-INFINITY, -INFINITY);
    // All four corners are needed, because under rotation any of them may be the outermost. A
    // turned rectangle therefore clips by its bounding box, which is larger than itself.
    for (const Vector2 c : {r.min(), Vector2(r.xMax(), r.yMin()), r.max(), Vector2(r.xMin(), r.yMax())}) {
        const Vector3 p = toRoot.MultiplyPoint3x4(Vector3(c.x, c.y, 0));
        lo = Vector2::Min(lo, Vector2(p.x, p.y));
        hi = Vector2::Max(hi, Vector2(p.x, p.y));
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

void Walk(const Transform* t, const Canvas& batch, const RectTransform* root, WalkState state,
          std::vector<GraphicEntry>& out) {
    const GameObject* go = t->gameObject();
    // An inactive object ends the branch, so its children are not visited either.
    if (!go->activeInHierarchy()) return;
    const size_t firstGraphic = out.size();
    const RectTransform* rt = RectTransform::Of(t);
    bool hideGraphics = false;
    // One look at each component: what it is decides what it does to this branch.
    for (int i = 0; i < go->componentCount(); ++i) {
        Component* comp = go->GetComponentAt(i);
        if (!comp->IsBehaviour()) continue;
        if (auto* g = UICast<Graphic>(comp)) {
            // The state fields are placeholders here. A group or mask may come later among the
            // components, so they are filled in once all components have been seen.
            if (g->isActiveAndEnabled()) out.push_back({g, 1.0f, true, false, false, Rect()});
        } else if (auto* c = UICast<Canvas>(comp)) {
            // A nested canvas that sorts itself draws as a batch of its own.
            if (t != batch.transform() && c->isActiveAndEnabled() && c->overrideSorting) {
                // Drops graphics of this object that were listed before the canvas component was
                // reached. They belong to the nested canvas, whose own Collect starts at this
                // object and finds them again.
                out.resize(firstGraphic);
                return;
            }
        } else if (auto* g = UICast<CanvasGroup>(comp)) {
            if (!g->isActiveAndEnabled()) continue;
            // Forgets what was inherited before applying this group: under a parent at 0.5, a
            // group of 0.5 that ignores parents ends at 0.5 instead of 0.25.
            if (g->ignoreParentGroups) {
                state.alpha = 1.0f;
                state.blocks = true;
            }
            state.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            state.blocks = state.blocks && g->blocksRaycasts;
        } else if (auto* m = UICast<RectMask2D>(comp)) {
            if (!rt || !m->isActiveAndEnabled()) continue;
            const Rect r = RectIn(rt, root, m->padding);
            // Nested masks only ever narrow the clip; the first one on the way down sets it.
            state.clip = state.clipped ? Intersect(state.clip, r) : r;
            state.clipped = true;
        } else if (auto* mk = UICast<Mask>(comp)) {
            if (!rt || !mk->isActiveAndEnabled()) continue;
            // A Mask clips to its rectangle, not to the shape of its graphic.
            const Rect r = RectIn(rt, root, Vector4::zero);
            state.clip = state.clipped ? Intersect(state.clip, r) : r;
            state.clipped = true;
            // Only this object's graphics are hidden. The flag is local to the call, so children
            // are still drawn, inside the clip.
            hideGraphics = hideGraphics || !mk->showMaskGraphic;
        }
    }
    // Groups and masks of the object itself apply to its own graphics too.
    for (size_t i = firstGraphic; i < out.size(); ++i) {
        GraphicEntry& e = out[i];
        e.alpha = state.alpha;
        e.blocksRaycasts = state.blocks;
        e.hidden = hideGraphics;
        e.clipped = state.clipped;
        e.clip = state.clip;
    }
    // Children follow the object's own graphics, which puts them on top when drawn and in front of
    // it when the list is read in reverse for hits.
    for (const Transform* child : t->children()) Walk(child, batch, root, state, out);
}

// Sutherland-Hodgman against one edge of an axis-aligned box.
struct ClipVertex {
    Vector2 p;  // root-canvas space
    Vector2 uv;
    Color color;
};

// Walks the polygon's sides from a to b, keeping a when it is inside and adding the crossing point
// when the side passes the edge. A triangle with one corner outside comes out with four vertices.
// `in` and `out` must be different arrays, since an output can be written before later inputs are
// read.
template <class Inside, class Cut>
size_t ClipEdge(const ClipVertex* in, size_t n, ClipVertex* out, Inside inside, Cut cut) {
    size_t m = 0;
    for (size_t i = 0; i < n; ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % n];
        const bool ia = inside(a.p), ib = inside(b.p);
        if (ia) out[m++] = a;
        if (ia != ib) {
            // The ends lie on different sides of the edge, so their coordinates on that axis
            // differ and the division in `cut` is never by zero. From x = -10 to 30 against an
            // edge at 0, t is 10 / 40 = 0.25.
            const float t = cut(a.p, b.p);
            out[m++] = {Vector2::LerpUnclamped(a.p, b.p, t), Vector2::LerpUnclamped(a.uv, b.uv, t),
                        Color::LerpUnclamped(a.color, b.color, t)};
        }
    }
    return m;
}

// The passes alternate between `poly` and `tmp`; with four of them the result ends up back in
// `poly`. Each pass adds at most one vertex to a convex polygon, so a triangle grows to 7 at most
// and fits in 16.
size_t ClipToRect(std::array<ClipVertex, 16>& poly, size_t n, const Rect& r) {
    std::array<ClipVertex, 16> tmp;
    n = ClipEdge(
        poly.data(), n, tmp.data(), [&](Vector2 p) { return p.x >= r.xMin(); },
        [&](Vector2 a, Vector2 b) { return (r.xMin() - a.x) / (b.x - a.x); });
    n = ClipEdge(
        tmp.data(), n, poly.data(), [&](Vector2 p) { return p.x <= r.xMax(); },
        [&](Vector2 a, Vector2 b) { return (r.xMax() - a.x) / (b.x - a.x); });
    n = ClipEdge(
        poly.data(), n, tmp.data(), [&](Vector2 p) { return p.y >= r.yMin(); },
        [&](Vector2 a, Vector2 b) { return (r.yMin() - a.y) / (b.y - a.y); });
    n = ClipEdge(
        tmp.data(), n, poly.data(), [&](Vector2 p) { return p.y <= r.yMax(); },
        [&](Vector2 a, Vector2 b) { return (r.yMax() - a.y) / (b.y - a.y); });
    return n;
}

// Where a batch is written, along with the texture, placeholder and material of the item being
// filled. `open` is false until the first item begins, so null values there are not mistaken for a
// match.
struct EmitTarget {
    DrawListWriter& out;
    // Root-canvas space to the space the list holds (world, or screen pixels).
    Matrix4x4 rootToList;
    bool screen;
    const Texture* lastTexture = nullptr;
    const SpritePlaceholder* lastPlaceholder = nullptr;
    const Material* lastMaterial = nullptr;
    bool open = false;
};

Vector3 ToList(const EmitTarget& target, const Matrix4x4& m, const Vector2& p) {
    Vector3 v = m.MultiplyPoint3x4(Vector3(p.x, p.y, 0));
    if (target.screen) v.z = 0;
    return v;
}

void EmitBatch(const Canvas& canvas, EmitTarget& target) {
    // Both buffers are static to keep their capacity from one batch to the next. They are shared
    // by every call, so EmitBatch must not be re-entered or run on two threads at once.
    static std::vector<GraphicEntry> entries;
    static UIMesh mesh;
    entries.clear();
    CanvasBatch::Collect(canvas, entries);
    const RectTransform* root = canvas.rectTransform();
    const Matrix4x4 worldToRoot = root->worldToLocalMatrix();
    const float pixelsPerWorld = CanvasBatch::PixelsPerWorldUnit(canvas);
    for (const GraphicEntry& e : entries) {
        if (e.hidden) continue;
        const Graphic* g = e.graphic;
        const Color tint = g->canvasRendererColor();
        // Group alpha scales only the opacity. The tint multiplies all four channels of the vertex
        // colours.
        const Color factor(tint.r, tint.g, tint.b, tint.a * e.alpha);
        // Skipped before the mesh is filled, so a fully faded graphic costs no geometry.
        if (factor.a <= 0.0f) continue;
        const Matrix4x4& localToWorld = g->transform()->localToWorldMatrix();
        UIMeshContext context;
        // Screen pixels per local unit of the graphic: a lossy scale of 0.02 at 50 pixels per
        // world unit gives 1. The absolute value keeps mirrored graphics positive.
        context.pixelsPerUnit = std::fabs(g->transform()->lossyScale().x) * pixelsPerWorld;
        mesh.Clear();
        g->PopulateMesh(mesh, context);
        const Material* material = g->material.get();
        const Matrix4x4 localToRoot = worldToRoot * localToWorld;
        const Matrix4x4 localToList = target.rootToList * localToRoot;
        for (const UIMeshPart& part : mesh.parts()) {
            if (part.indexCount == 0) continue;
            // Neighbouring parts with the same texture, placeholder and material share one item.
            // Parts are never reordered to gain more sharing, as that would change what covers
            // what: textures A, B, A make three items.
            if (!target.open || part.texture != target.lastTexture || part.placeholder != target.lastPlaceholder ||
                material != target.lastMaterial) {
                target.out.BeginItem(EDrawItemKind::Mesh, part.texture, material, part.placeholder);
                target.lastTexture = part.texture;
                target.lastPlaceholder = part.placeholder;
                target.lastMaterial = material;
                target.open = true;
            }
            const UIVertex* v = mesh.vertices().data() + part.firstVertex;
            const uint32_t* idx = mesh.indices().data() + part.firstIndex;
            if (!e.clipped) {
                target.out.Reserve(part.vertexCount, part.indexCount);
                uint32_t base = 0;
                for (uint32_t i = 0; i < part.vertexCount; ++i) {
                    const uint32_t at =
                        target.out.AddVertex(ToList(target, localToList, v[i].position), v[i].uv, v[i].color * factor);
                    // Indices of a part count from its own first vertex, so they are shifted by
                    // the index the list gave that vertex.
                    if (i == 0) base = at;
                }
                for (uint32_t i = 0; i + 2 < part.indexCount; i += 3)
                    target.out.AddTriangle(base + idx[i], base + idx[i + 1], base + idx[i + 2]);
                continue;
            }
            for (uint32_t i = 0; i + 2 < part.indexCount; i += 3) {
                std::array<ClipVertex, 16> poly;
                for (int k = 0; k < 3; ++k) {
                    const UIVertex& u = v[idx[i + static_cast<uint32_t>(k)]];
                    // Clipping happens in the root canvas's space, where the clip box is defined;
                    // the surviving points go to list space afterwards. Each triangle is cut by
                    // itself and gets its own vertices.
                    const Vector3 p = localToRoot.MultiplyPoint3x4(Vector3(u.position.x, u.position.y, 0));
                    poly[static_cast<size_t>(k)] = {Vector2(p.x, p.y), u.uv, u.color};
                }
                const size_t n = ClipToRect(poly, 3, e.clip);
                // Nothing with an area is left inside the clip.
                if (n < 3) continue;
                uint32_t first = 0;
                for (size_t k = 0; k < n; ++k) {
                    const uint32_t at = target.out.AddVertex(ToList(target, target.rootToList, poly[k].p), poly[k].uv,
                                                             poly[k].color * factor);
                    if (k == 0) first = at;
                }
                // The clipped polygon is convex, so a fan from its first vertex fills it: five
                // vertices give (0,1,2), (0,2,3) and (0,3,4).
                for (size_t k = 1; k + 1 < n; ++k)
                    target.out.AddTriangle(first, first + static_cast<uint32_t>(k),
                                           first + static_cast<uint32_t>(k + 1));
            }
        }
    }
}

// Null means that world units are pixels. A camera canvas without a usable camera ends up here as
// well, since its effective mode is overlay.
Camera* BatchCamera(const Canvas& c) {
    return c.effectiveRenderMode() == ERenderMode::ScreenSpaceOverlay ? nullptr : c.eventCamera();
}

}  // namespace

// Appends to `out` without clearing it, so a caller that reuses a list has to empty it first.
void CanvasBatch::Collect(const Canvas& canvas, std::vector<GraphicEntry>& out) {
    const RectTransform* root = canvas.rectTransform();
    // Groups above the batch's canvas count too (a nested canvas inside a faded panel).
    WalkState state;
    // Starts at the parent because Walk applies the canvas's own groups itself. Starting at the
    // canvas would count them twice, turning 0.5 into 0.25.
    const CanvasGroupState above =
        CanvasGroupsAt(canvas.transform()->parent() ? canvas.transform()->parent()->gameObject() : nullptr);
    if (canvas.transform()->parent()) {
        state.alpha = above.alpha;
        state.blocks = above.blocksRaycasts;
    }
    Walk(canvas.transform(), canvas, root, state, out);
}

void CanvasBatch::OrderedBatches(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Canvas::allCanvases())
        if (c->isActiveAndEnabled() && c->drawsOwnBatch()) out.push_back(c);
    struct Key {
        bool overlay;
        float cameraDepth;
        int order;
        float z;
    };
    auto key = [](const Canvas* c) {
        const bool overlay = c->effectiveRenderMode() == ERenderMode::ScreenSpaceOverlay;
        const Camera* cam = overlay ? nullptr : c->eventCamera();
        return Key{overlay, cam ? cam->depth : 0.0f, c->effectiveSortingOrder(),
                   overlay ? 0.0f : c->transform()->position().z};
    };
    // The first key that differs decides. Hierarchy position breaks the remaining ties, so
    // canvases with equal keys still get a defined order.
    auto before = [&](const Canvas* a, const Canvas* b) {
        const Key ka = key(a), kb = key(b);
        if (ka.overlay != kb.overlay) return !ka.overlay;
        if (ka.cameraDepth != kb.cameraDepth) return ka.cameraDepth < kb.cameraDepth;
        if (ka.order != kb.order) return ka.order < kb.order;
        if (ka.z != kb.z) return ka.z > kb.z;  // farther first
        return HierarchyOrder::Compare(a->transform(), b->transform()) < 0;
    };
    // Asked twice a frame for a handful of canvases: a stable insertion sort in place, where
    // std::stable_sort would allocate a buffer every time.
    for (auto it = out.begin(); it != out.end(); ++it)
        std::rotate(std::upper_bound(out.begin(), it, *it, before), it, it + 1);
}

float CanvasBatch::PixelsPerWorldUnit(const Canvas& canvas) {
    Camera* cam = BatchCamera(canvas);
    if (!cam) return 1.0f;
    const float h = cam->pixelRect().height;
    // A view 1080 pixels high with orthographic size 5 shows 10 world units, hence 108 pixels per
    // unit.
    return cam->orthographicSize > 0 ? h / (2.0f * cam->orthographicSize) : 1.0f;
}

Vector3 CanvasBatch::ScreenToWorld(const Canvas& canvas, const Vector2& screen, float worldZ) {
    Camera* cam = BatchCamera(canvas);
    if (!cam) return Vector3(screen.x, screen.y, worldZ);
    const float distance = worldZ - cam->transform()->position().z;
    Vector3 w = cam->ScreenToWorldPoint(Vector3(screen.x, screen.y, distance));
    // Puts the point exactly on the requested plane, whatever rounding the camera conversion left.
    w.z = worldZ;
    return w;
}

Vector2 CanvasBatch::WorldToScreen(const Canvas& canvas, const Vector3& world) {
    Camera* cam = BatchCamera(canvas);
    if (!cam) return Vector2(world.x, world.y);
    const Vector3 s = cam->WorldToScreenPoint(world);
    return Vector2(s.x, s.y);
}

void CanvasBatch::EmitWorld(const Canvas& canvas, DrawListWriter& out) {
    // The canvas's local-to-world matrix takes root space to world, and `false` keeps each
    // vertex's depth, which EmitScreen flattens to 0.
    EmitTarget target{out, canvas.rectTransform()->localToWorldMatrix(), false};
    EmitBatch(canvas, target);
}

void CanvasBatch::EmitScreen(const Canvas& canvas, DrawListWriter& out) {
    // An overlay canvas's world space is the screen in pixels.
    EmitTarget target{out, canvas.rectTransform()->localToWorldMatrix(), true};
    EmitBatch(canvas, target);
}

}  // namespace Engine
