#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"
#include "engine/ui/LayoutTracker.h"

namespace Engine {

class Camera;
class RectTransform;
class TypeRegistry;

enum class ERenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a UI tree. An overlay canvas covers the screen in pixels and draws above every
// camera; a camera canvas covers its camera's view at `planeDistance` in front of it and is
// sorted with the scene's renderers by its sorting order; a world canvas is a rectangle placed in
// the scene like any object. Children draw in sibling order.
//
// A root canvas sizes its rectangle every frame from the screen (or its camera) and its scale
// factor, which a canvas scaler writes. A nested canvas with `overrideSorting` draws as a canvas
// of its own with its own sorting order.
class Canvas final : public Renderer, public ILayoutWatched {
public:
    Canvas() : ILayoutWatched(this) {}

    ERenderMode renderMode = ERenderMode::ScreenSpaceOverlay;
    // May be re-assigned at any time (every frame, even); a camera canvas without one draws as an
    // overlay.
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    bool overrideSorting = false;
    float referencePixelsPerUnit = 100.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Its pixel density sizes every picture on it: a change lays the whole canvas out again.
    bool LayoutInputsChanged() override;
    bool ChangesReachEverything() const override { return true; }

    RectTransform* rectTransform() const;
    float scaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float value);
    bool isRootCanvas() const;
    // The topmost canvas above (this one when it is a root).
    Canvas* rootCanvas() const;
    // Overlay: none. Camera: its camera. World: its camera, else the main camera.
    Camera* eventCamera() const;
    // Whether this canvas (a root, or a nested one sorting itself) draws as a batch of its own.
    bool drawsOwnBatch() const;
    // The sorting order its batch draws at (a nested canvas without its own takes its root's).
    int effectiveSortingOrder() const;
    ERenderMode effectiveRenderMode() const;

    // Lays out every canvas now (scalers, layout groups, text sizes), as the frame's layout pass
    // would.
    static void ForceUpdateCanvases();
    // Enabled canvases on active objects, in the order they were enabled.
    static const std::vector<Canvas*>& allCanvases();

    // Engine side.
    // Sizes a root canvas's rectangle from the screen or its camera.
    void UpdateRootRect();
    void Emit(DrawListWriter& out) const override;
    static void RegisterType(TypeRegistry& registry);
    static void ResetAll();

private:
    float _scaleFactor = 1.0f;
    bool _watchedActive = false;
    float _watchedPixelsPerUnit = 0;
};

}  // namespace Engine
