#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/LayoutTracker.h"

namespace Engine {

enum class EImageType { Simple, Sliced, Tiled, Filled };
enum class EFillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Fill origins per method: horizontal Left 0, Right 1; vertical Bottom 0, Top 1; radial 90
// BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3; radial 180 Bottom 0, Left 1, Top 2,
// Right 3; radial 360 Bottom 0, Right 1, Top 2, Left 3.

// A sprite on a rectangle: stretched (simple), nine-sliced by the sprite's border (sliced and
// tiled), or partly shown (filled: a bar or a clock hand sweeping from an origin). Without a
// sprite it is a plain rectangle of its colour.
class Image : public Graphic, public ILayoutElement, public ILayoutWatched {
public:
    Image() : ILayoutWatched(this) {}

    std::shared_ptr<Sprite> sprite;
    EImageType type = EImageType::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    EFillMethod fillMethod = EFillMethod::Radial360;
    bool fillClockwise = true;
    int fillOrigin = 0;
    float pixelsPerUnitMultiplier = 1.0f;

    float fillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float value);

    // Sprite pixels per unit of the canvas (the sprite's density over the canvas's reference).
    float pixelsPerUnit() const;
    // The sprite's own size in canvas units (zero without a sprite).
    Vector2 nativeSize() const;
    void SetNativeSize() override;
    void PopulateMesh(UIMesh& mesh, const UIMeshContext& context) const override;

    float preferredWidth() const override { return nativeSize().x; }
    float preferredHeight() const override { return nativeSize().y; }
    bool LayoutInputsChanged() override;

    static void RegisterType(TypeRegistry& registry);

private:
    float _fillAmount = 1.0f;
    // What its native size was last laid out from.
    struct LayoutInputs {
        bool active = false;
        const Sprite* sprite = nullptr;
        Rect spriteRect;
        float spritePixelsPerUnit = 0;
        friend bool operator==(const LayoutInputs&, const LayoutInputs&) = default;
    } _laidOutFrom;
};

}  // namespace Engine
