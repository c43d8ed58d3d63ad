#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace Engine {

class Canvas;
class Material;
class RectTransform;
class Texture;
class TypeRegistry;
class UIMesh;

// What a graphic knows about where it will be drawn when it builds its mesh.
struct UIMeshContext {
    // Screen pixels per unit of the graphic's local space (text is rasterised at this density).
    float pixelsPerUnit = 1.0f;
};

// Base of everything a canvas draws and the pointer can hit. A graphic is drawn and hit only
// while it is enabled on an active object under an enabled canvas; `raycastTarget` off lets the
// pointer pass through it. `color` is the graphic's own colour; selectables and fades tint it
// through a second colour that multiplies in (the renderer colour), so game code reading
// `color` sees what it set.
class Graphic : public Behaviour {
public:
    Color color = Color::white;
    bool raycastTarget = true;
    std::shared_ptr<Material> material;

    void Awake() override;

    RectTransform* rectTransform() const;
    // The nearest enabled canvas at or above this object; null when there is none.
    Canvas* canvas() const;

    Color canvasRendererColor() const { return _rendererColor; }
    // Sets the tint at once, ending a fade.
    void SetCanvasRendererColor(const Color& value);
    // Fades the tint to `target` over `duration` seconds (real time when ignoring the time scale).
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // Sizes the rectangle to the picture's own size (pictures only).
    virtual void SetNativeSize() {}
    // Whether a point of the rectangle's local space is on this graphic.
    virtual bool HitTest(const Vector2& localPoint) const;
    // The triangles to draw, in local space, with the graphic's colour in the vertices.
    virtual void PopulateMesh(UIMesh& mesh, const UIMeshContext& context) const;

    // Engine side: advances running fades (the layout pass does this every frame).
    static void AdvanceFades();
    static void ResetFades();
    static void RegisterType(TypeRegistry& registry);

private:
    Color _rendererColor = Color::white;
    Color _fadeFrom, _fadeTo;
    float _fadeDuration = 0;
    float _fadeElapsed = 0;
    bool _fadeRealTime = true;
    bool _fading = false;
    bool _listed = false;  // in the list of running fades
};

}  // namespace Engine
