/*
 * Turns a pointer position along a track into a value between two limits and mirrors that value in
 * the anchors or fill amount of the fill and handle. A press or drag goes through UpdateDrag,
 * which finds the pointer's share of the track, to Set, which clamps, redraws and then notifies.
 * The press also stores the grab offset that later drags subtract, so it has to come first. The
 * limits are public and can change at any time, so the stored value is clamped again when read and
 * the visuals are refreshed each frame.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

namespace {
// Returns a reference, so the same code can write along either axis.
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
// The parent's rectangle serves as the track along which the handle or fill moves.
RectTransform* ParentRect(const RectTransform* rt) { return rt ? RectTransform::Of(rt->parent()) : nullptr; }
}  // namespace

float Slider::ClampValue(float v) const {
    // The limits may be given in reverse: a minimum of 10 and a maximum of 0 still clamp to 0..10.
    const float lo = Mathf::Min(minValue, maxValue), hi = Mathf::Max(minValue, maxValue);
    float c = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) c = std::round(c);
    return c;
}

float Slider::value() const { return ClampValue(_value); }

float Slider::normalizedValue() const {
    // Equal limits leave no range to divide by, so the slider counts as being at its start.
    if (Mathf::Approximately(minValue, maxValue)) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(minValue, maxValue, v)); }

void Slider::Set(float v, bool notify) {
    // Read through value(), so only a visible change counts. If 8 is stored and the maximum has
    // dropped to 5, setting 5 raises nothing.
    const float before = value();
    _value = ClampValue(v);
    // Redrawn before the event, so listeners find the fill and handle already in place.
    UpdateVisuals();
    if (notify && _value != before) onValueChanged.Invoke(_value);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings a value loaded out of range back within the limits without raising the event.
    _value = ClampValue(_value);
    UpdateVisuals();
}

void Slider::Update() {
    Selectable::Update();
    // The range may have been changed since the value was set.
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Image* image = fill->gameObject()->GetComponent<Image>();
        // A filled image is cut by its fill amount and keeps its anchors. Other fills are
        // stretched between their anchors: at 0.25 they cover 0 to 0.25, or 0.75 to 1 when
        // reversed.
        if (image && image->type == EImageType::Filled) {
            image->SetFillAmount(t);
        } else {
            Vector2 lo = fill->anchorMin(), hi = fill->anchorMax();
            At(lo, a) = reversed() ? 1 - t : 0;
            At(hi, a) = reversed() ? 1 : t;
            fill->SetAnchorMin(lo);
            fill->SetAnchorMax(hi);
        }
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
        // Both anchors meet at one point, so the handle moves along the track without being
        // stretched; the other axis is left alone.
        At(lo, a) = At(hi, a) = reversed() ? 1 - t : t;
        handle->SetAnchorMin(lo);
        handle->SetAnchorMax(hi);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* area = ParentRect(handleRect.Get());
    if (!area) area = ParentRect(fillRect.Get());
    if (!area) return;
    const Rect r = area->rect();
    const float size = At(r.size(), axis());
    // A track without length would mean a division by zero below.
    if (size <= 0) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position,
                                                                  eventData.pressEventCamera(), local))
        return;
    // Distance from the track's low edge, less the grab offset. On a track from -100 to 100, a
    // pointer at 50 is 150 along, a share of 0.75, or 0.25 when reversed. Past either end the
    // share stays at 0 or 1.
    const float along = At(local - r.position() - _grabOffset, axis());
    float t = Mathf::Clamp01(along / size);
    if (reversed()) t = 1 - t;
    Set(Mathf::Lerp(minValue, maxValue, t), true);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    // Checked before the base class is called, so a refused press neither selects the slider nor
    // marks it as pressed.
    if (eventData.button != EPointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    Selectable::OnPointerDown(eventData);
    // Clears the offset of an earlier grab, which would otherwise shift a press on the bare track.
    _grabOffset = Vector2::zero;
    RectTransform* handle = handleRect.Get();
    if (handle &&
        RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.position, eventData.pressEventCamera())) {
        // Grabbed by the handle: it keeps where it was taken instead of jumping under the pointer.
        Vector2 local;
        // Taken 5 right of its centre, the handle stays 5 behind the pointer. The value isn't
        // touched until the pointer moves.
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.position,
                                                                     eventData.pressEventCamera(), local))
            _grabOffset = local - handle->rect().center();
    } else {
        UpdateDrag(eventData);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    // Checked again on each move, so a slider switched off in the middle of a drag stops
    // following.
    if (eventData.button != EPointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(eventData);
}

// Without the threshold even the smallest move adjusts the value, where a scroll view would still
// take it for a tap.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

// "value" is bound to the stored member, so writing it skips Set and its event; clamping then
// happens on reading.
void Slider::RegisterType(TypeRegistry& registry) {
    registry.Register<Slider>("Slider")
        .Base<Selectable>()
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::_value)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("SetValue", &Slider::SetValue);
}

}  // namespace Engine
