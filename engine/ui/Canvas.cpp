/*
 * Keeps the list of enabled canvases, works out which canvas, camera and sorting order govern a
 * given one, and fits a root canvas's rectangle to the screen or its camera's view. Questions
 * about the hierarchy are answered by walking up the transform parents on each call, so no cached
 * answer goes stale when objects move. The mode and camera are read from the topmost enabled
 * canvas, not from the nested one asked. `Emit` has layout brought up to date before CanvasBatch
 * builds any triangles.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasBatch.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICast.h"
#include "engine/ui/UIObjects.h"

namespace Engine {

namespace {
// A function-local static is built on first use, so the list exists whichever code asks for it
// first.
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

bool Differs(const Vector3& a, const Vector3& b) { return a.x != b.x || a.y != b.y || a.z != b.z; }
}  // namespace

void Canvas::Awake() { EnsureRectTransform(gameObject()); }

void Canvas::OnEnable() {
    Enabled().push_back(this);
    UpdateRootRect();
}

void Canvas::OnDisable() { std::erase(Enabled(), this); }

bool Canvas::LayoutInputsChanged() {
    const bool active = isActiveAndEnabled();
    bool changed = Remember(_watchedActive, active);
    // `|=` runs this Remember even when the active flag has already reported a change. While
    // inactive the density is not looked at, so an edit made then is compared once the canvas is
    // active again.
    if (active) changed |= Remember(_watchedPixelsPerUnit, referencePixelsPerUnit);
    return changed;
}

const std::vector<Canvas*>& Canvas::allCanvases() { return Enabled(); }

void Canvas::ResetAll() { Enabled().clear(); }

RectTransform* Canvas::rectTransform() const { return EnsureRectTransform(gameObject()); }

void Canvas::SetScaleFactor(float value) {
    // UpdateRootRect divides by the scale, so zero and negative values are refused and the
    // previous scale stays.
    if (value <= 0.0f) return;
    _scaleFactor = value;
    UpdateRootRect();
}

namespace {
Canvas* EnabledCanvasOn(const GameObject* go) {
    Canvas* found = nullptr;
    ForEachOn<Canvas>(go, [&found](Canvas* c) {
        // Returning true goes on to the next canvas on the object, false ends the search. Disabled
        // canvases are passed over, so they neither make a nested canvas nor act as a root.
        if (!c->isActiveAndEnabled()) return true;
        found = c;
        return false;
    });
    return found;
}
}  // namespace

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (EnabledCanvasOn(t->gameObject())) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    // The walk does not stop at the first canvas found: each one higher up replaces it, leaving
    // the topmost.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = EnabledCanvasOn(t->gameObject())) root = c;
    return const_cast<Canvas*>(root);
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    Camera* cam = root->worldCamera.Get();
    // A disabled or inactive camera counts as none. A world canvas then falls back to the main
    // camera, and a camera canvas gets null, which effectiveRenderMode turns into overlay.
    if (cam && !cam->isActiveAndEnabled()) cam = nullptr;
    switch (root->renderMode) {
        case ERenderMode::ScreenSpaceOverlay:
            return nullptr;
        case ERenderMode::ScreenSpaceCamera:
            return cam;
        case ERenderMode::WorldSpace:
            return cam ? cam : Camera::main();
    }
    return nullptr;
}

ERenderMode Canvas::effectiveRenderMode() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == ERenderMode::ScreenSpaceCamera && !eventCamera()) return ERenderMode::ScreenSpaceOverlay;
    return root->renderMode;
}

bool Canvas::drawsOwnBatch() const { return isRootCanvas() || overrideSorting; }

int Canvas::effectiveSortingOrder() const {
    // With a root at order 5 and a self-sorting canvas at 2 inside it, a plain canvas inside the
    // latter reports 2, not 5.
    if (isRootCanvas() || overrideSorting) return sortingOrder;
    // The nearest canvas above that draws its own batch decides.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = EnabledCanvasOn(t->gameObject()); c && c->drawsOwnBatch()) return c->sortingOrder;
    return sortingOrder;
}

void Canvas::UpdateRootRect() {
    if (!gameObject() || !isRootCanvas() || renderMode == ERenderMode::WorldSpace) return;
    RectTransform* rt = rectTransform();
    Camera* cam = renderMode == ERenderMode::ScreenSpaceCamera ? eventCamera() : nullptr;
    Vector2 pixels(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    Vector3 position(pixels.x * 0.5f, pixels.y * 0.5f, 0.0f);
    Quaternion rotation = Quaternion::identity();
    float unitsPerPixel = 1.0f;
    if (cam) {
        const Rect px = cam->pixelRect();
        pixels = Vector2(px.width, px.height);
        rotation = cam->transform()->rotation();
        position = cam->ScreenToWorldPoint(Vector3(px.x + px.width * 0.5f, px.y + px.height * 0.5f, planeDistance));
        // The orthographic size is half the view's height in world units: size 5 over 1000 pixels
        // gives 0.01 units per pixel.
        unitsPerPixel = px.height > 0 ? 2.0f * cam->orthographicSize / px.height : 1.0f;
    }
    const float s = _scaleFactor;
    rt->SetAnchorMin(Vector2(0, 0));
    rt->SetAnchorMax(Vector2(0, 0));
    rt->SetPivot(Vector2(0.5f, 0.5f));
    // The size is in canvas units and the scale below brings it back to pixels. A 1920 by 1080
    // overlay at scale 2 becomes 960 by 540 units, scaled by 2 and centred at (960, 540).
    rt->SetSizeDelta(Vector2(pixels.x / s, pixels.y / s));
    const Vector3 scale(s * unitsPerPixel, s * unitsPerPixel, 1.0f);
    if (Differs(rt->localScale(), scale)) rt->SetLocalScale(scale);
    if (!(rt->rotation() == rotation)) rt->SetRotation(rotation);
    if (Differs(rt->position(), position)) rt->SetPosition(position);
    // The world position above is the truth for a root; keep the anchored view of it in step.
    rt->Refresh();
}

void Canvas::Emit(DrawListWriter& out) const {
    // A nested canvas without its own sorting is drawn by the batch above it, and overlays are
    // drawn in screen pixels through CanvasBatch::EmitScreen, so neither adds anything here.
    if (!drawsOwnBatch() || effectiveRenderMode() == ERenderMode::ScreenSpaceOverlay) return;
    CanvasUpdate::EnsureLaidOut();
    CanvasBatch::EmitWorld(*this, out);
}

void Canvas::ForceUpdateCanvases() { CanvasUpdate::RunLayout(); }

void Canvas::RegisterType(TypeRegistry& registry) {
    registry.Register<Canvas>("Canvas")
        .Base<Renderer>()
        .Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit);
}

}  // namespace Engine
