#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace Engine {

class TypeRegistry;

enum class EScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
enum class EScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// Sets its root canvas's scale factor every frame. Scaled with the screen, the canvas keeps the
// reference resolution's width (match 0), its height (match 1) or a blend in between (on a log
// scale, so halfway between a wide and a tall screen stays even).
class CanvasScaler final : public Behaviour {
public:
    EScaleMode uiScaleMode = EScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;  // constant pixel size
    Vector2 referenceResolution{800.0f, 600.0f};
    EScreenMatchMode screenMatchMode = EScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;
    // Constant physical size: the screen's dots per inch when the device does not say.
    float fallbackScreenDPI = 96.0f;
    float defaultSpriteDPI = 96.0f;

    void OnEnable() override;
    void OnDisable() override;

    // Writes the scale factor now (the layout pass does this every frame).
    void Handle();

    static void RegisterType(TypeRegistry& registry);
};

}  // namespace Engine
