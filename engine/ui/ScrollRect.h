#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"

namespace Engine {

class RectTransform;
class TypeRegistry;

enum class EMovementType { Unrestricted, Elastic, Clamped };

// A view onto a larger content rectangle, moved by dragging (or the wheel). Elastic content can
// be pulled past its edges and springs back; clamped content stops at them; with inertia the
// content glides on after release and slows down.
//
// `onValueChanged` reports the normalised position whenever the scroll view itself moved the
// content (drag, wheel, glide, spring); content moved or resized by code raises nothing. A child
// that takes drag events itself (to watch them) can pass them on through the drag methods.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Ref<RectTransform> content;
    // The visible area; its own rectangle when unset.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    EMovementType movementType = EMovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    // The share of its speed the content keeps after one second of gliding.
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    // How far one notch of the wheel moves the content, times scrollSensitivity (canvas units);
    // a trackpad's fractions of a notch move it that share of the way.
    static constexpr float WHEEL_NOTCH_DISTANCE = 60.0f;
    Event<Vector2> onValueChanged;

    Vector2 velocity() const { return _velocity; }
    void SetVelocity(const Vector2& v) { _velocity = v; }
    void StopMovement() { _velocity = Vector2::zero; }
    bool isDragging() const { return _dragging; }

    // 0 at the left or bottom end, 1 at the right or top end.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(const Vector2& value);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    static void RegisterType(TypeRegistry& registry);

private:
    RectTransform* viewRect() const;
    // The view and the content's box, both in the view's local space. Content smaller than the
    // view counts as the view's size, placed by its pivot.
    void Bounds(Rect& view, Rect& contentBox) const;
    // What the content must move by (from where `delta` would put it) to be back within bounds.
    Vector2 CalculateOffset(const Vector2& delta) const;
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(float value, int axis);
    void SetContentPosition(const Vector2& position);
    bool LocalPointer(const PointerEventData& eventData, Vector2& local) const;

    Vector2 _velocity;
    bool _dragging = false;
    Vector2 _pointerStartLocal;
    Vector2 _contentStartPosition;
    Vector2 _previousPosition;
    Rect _previousView, _previousContent;
    // The content was last moved by this scroll view (and not since by anyone else).
    bool _movedBySelf = false;
    Vector2 _selfPosition;
};

}  // namespace Engine
