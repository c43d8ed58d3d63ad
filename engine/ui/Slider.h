#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class RectTransform;

enum class ESliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between a minimum and a maximum, shown by a fill (stretched, or an image's fill
// amount) and a handle. Pressing sets the value where the pointer is (or grabs the handle
// where it was hit) and dragging follows the pointer; only those changes raise
// `onValueChanged`.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    ESliderDirection direction = ESliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    // Clamped to the range (and rounded with whole numbers).
    float value() const;
    // From code: no event.
    void SetValue(float v) { Set(v, false); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    void OnEnable() override;
    void Update() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    static void RegisterType(TypeRegistry& registry);

private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    int axis() const {
        return direction == ESliderDirection::LeftToRight || direction == ESliderDirection::RightToLeft ? 0 : 1;
    }
    bool reversed() const {
        return direction == ESliderDirection::RightToLeft || direction == ESliderDirection::TopToBottom;
    }

    float _value = 0.0f;
    Vector2 _grabOffset;
};

}  // namespace Engine
