/*
 * Computes a scale factor for the root canvas on its object from the screen or camera size and
 * hands it over together with the pixel density. The canvas then derives its rectangle from that
 * factor. Nested and world-space canvases are left alone.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace Engine {

void CanvasScaler::OnEnable() { Handle(); }

void CanvasScaler::OnDisable() {
    if (Canvas* canvas = GetComponent<Canvas>()) {
        // These are the values a Canvas starts with, so a disabled scaler leaves no trace of its
        // settings.
        canvas->referencePixelsPerUnit = 100.0f;
        canvas->SetScaleFactor(1.0f);
    }
}

void CanvasScaler::Handle() {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->isRootCanvas() || canvas->renderMode == ERenderMode::WorldSpace) return;
    Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    if (Camera* cam = canvas->renderMode == ERenderMode::ScreenSpaceCamera ? canvas->eventCamera() : nullptr) {
        const Rect px = cam->pixelRect();
        screen = Vector2(px.width, px.height);
    }
    float factor = scaleFactor;
    // Sizes must be positive: a zero reference would divide by zero, and a zero screen would have
    // no finite logarithm. Otherwise the plain `scaleFactor` stays in use.
    if (uiScaleMode == EScaleMode::ScaleWithScreenSize && referenceResolution.x > 0 && referenceResolution.y > 0 &&
        screen.x > 0 && screen.y > 0) {
        const float w = screen.x / referenceResolution.x;
        const float h = screen.y / referenceResolution.y;
        switch (screenMatchMode) {
            case EScreenMatchMode::MatchWidthOrHeight: {
                const float t = Mathf::Clamp01(matchWidthOrHeight);
                // Blending logarithms treats doubling and halving as equal and opposite. For w =
                // 2, h = 0.5 and t = 0.5 the factor is 1, where a linear blend would give 1.25.
                factor = std::exp2(Mathf::LerpUnclamped(std::log2(w), std::log2(h), t));
                break;
            }
            case EScreenMatchMode::Expand:
                // The smaller ratio keeps the whole reference area visible. For 1920 by 1080
                // against 800 by 600 the ratios are 2.4 and 1.8; 1.8 gives a canvas about 1067 by
                // 600, while Shrink takes 2.4 and gives 800 by 450.
                factor = Mathf::Min(w, h);
                break;
            case EScreenMatchMode::Shrink:
                factor = Mathf::Max(w, h);
                break;
        }
    } else if (uiScaleMode == EScaleMode::ConstantPhysicalSize) {
        // No device reports its density here; pictures are authored for the fallback density.
        factor = fallbackScreenDPI / (defaultSpriteDPI > 0 ? defaultSpriteDPI : 96.0f);
    }
    canvas->referencePixelsPerUnit = referencePixelsPerUnit;
    if (factor != canvas->scaleFactor()) {
        canvas->SetScaleFactor(factor);
    } else {
        // The screen or camera may have changed even though the factor did not, so the rectangle
        // is refitted here too.
        canvas->UpdateRootRect();
    }
}

void CanvasScaler::RegisterType(TypeRegistry& registry) {
    registry.Register<CanvasScaler>("CanvasScaler")
        .Base<Behaviour>()
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit)
        .Field("fallbackScreenDPI", &CanvasScaler::fallbackScreenDPI)
        .Field("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI);
}

}  // namespace Engine
