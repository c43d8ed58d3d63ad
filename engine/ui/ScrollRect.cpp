/*
 * Scrolls a content rectangle inside a view by drag, wheel, inertia and an elastic spring. The
 * input handlers and the per-frame update both measure view and content in the view's local space,
 * work out how far the content has left an edge, and move it through one setter that remembers the
 * move as the view's own. The late update then moves content that is not being dragged, measures
 * drag speed, and compares with the last frame's snapshot to decide whether to announce a change.
 * Positions set through the normalized setters update that snapshot directly and stay silent.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIObjects.h"

namespace Engine {

namespace {

// Closer than this to its edge, springing content settles on it.
constexpr float SNAP_DISTANCE = 0.5f;

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far an elastic pull moves the content for `overStretching` of pointer travel: less and
// less the further it is pulled, never more than the view's size.
float RubberDelta(float overStretching, float viewSize) {
    // An empty view would divide by zero below.
    if (viewSize <= 0) return 0;
    // In a view of 200, a pull of 100 moves the content about 43 and a pull of 200 about 71. The
    // sign of the pull is kept.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(overStretching);
}

// A critically damped spring towards `target` that arrives in about `smoothTime`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite when the elasticity is zero.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A rational approximation of exp(-x). It stays between 0 and 1 for any positive step, so a
    // long frame cannot make the spring blow up.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        // Gives zero, so the spring rests on the target. The step must not be zero here; the late
        // update calls this only with a positive one.
        velocity = (result - target) / dt;
    }
    return result;
}

// Exact, unlike Vector2's ==: any movement at all is a change.
bool SameVector(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return EnsureRectTransform(gameObject());
}

// Gives the view's rectangle and the content's bounding box, both in the view's local space.
// Without content the two are equal, so nothing appears out of place or hidden.
void ScrollRect::Bounds(Rect& view, Rect& contentBox) const {
    RectTransform* v = viewRect();
    view = v->rect();
    RectTransform* c = content.Get();
    if (!c) {
        contentBox = view;
        return;
    }
    const Matrix4x4 toView = v->worldToLocalMatrix() * c->localToWorldMatrix();
    const Rect r = c->rect();
    Vector2 lo(INFINITY, INFINITY), hi(-INFINITY, -INFINITY);
    // All four corners are needed: a rotated content's extremes may lie at any of them.
    for (const Vector2 k : {r.min(), Vector2(r.xMax(), r.yMin()), r.max(), Vector2(r.xMin(), r.yMax())}) {
        const Vector3 p = toView.MultiplyPoint3x4(Vector3(k.x, k.y, 0));
        lo = Vector2::Min(lo, Vector2(p.x, p.y));
        hi = Vector2::Max(hi, Vector2(p.x, p.y));
    }
    Vector2 size = hi - lo;
    Vector2 position = lo;
    const Vector2 pivot = c->pivot();
    // Content smaller than the view is padded to the view's size, sharing the excess by its pivot.
    // With a view of 100, content of 60 and a pivot of 1, the box grows by 40 at its lower end, so
    // the content rests against the upper edge. Later code can rely on a box at least as large as
    // the view.
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = At(view.size(), axis) - At(size, axis);
        if (excess > 0) {
            At(position, axis) -= excess * At(pivot, axis);
            At(size, axis) = At(view.size(), axis);
        }
    }
    contentBox = Rect(position, size);
}

// Returns the correction that closes the gap left at an edge after moving the content by delta.
// With the view at 0..100 and the box at -50..150, a delta of 70 puts the box's lower edge at 20,
// so the result is -20. The small tolerance keeps rounding noise from counting as a gap, and an
// axis that does not scroll gets no correction.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (movementType == EMovementType::Unrestricted) return offset;
    Rect view, box;
    Bounds(view, box);
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        const float min = At(box.min(), axis) + At(delta, axis);
        const float max = At(box.max(), axis) + At(delta, axis);
        if (min > At(view.min(), axis) + 0.001f) {
            At(offset, axis) = At(view.min(), axis) - min;
        } else if (max < At(view.max(), axis) - 0.001f) {
            At(offset, axis) = At(view.max(), axis) - max;
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(const Vector2& position) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 p = c->anchoredPosition();
    if (horizontal) p.x = position.x;
    if (vertical) p.y = position.y;
    // A move that changes nothing must not be marked as the view's own, or it could be announced.
    if (SameVector(p, c->anchoredPosition())) return;
    c->SetAnchoredPosition(p);
    _movedBySelf = true;
    // Kept so the late update can tell whether another party has moved the content since.
    _selfPosition = p;
}

bool ScrollRect::LocalPointer(const PointerEventData& eventData, Vector2& local) const {
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position,
                                                                    eventData.pressEventCamera(), local);
}

// Takes a fresh snapshot, so changes made while disabled are not seen as movement in the first
// update.
void ScrollRect::OnEnable() {
    _dragging = false;
    if (RectTransform* c = content.Get()) {
        _previousPosition = c->anchoredPosition();
        Bounds(_previousView, _previousContent);
    }
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = Vector2::zero;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != EPointerButton::Left) return;
    // Pressing on coasting content stops it, even if no drag follows.
    _velocity = Vector2::zero;
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != EPointerButton::Left || !isActiveAndEnabled() || !content) return;
    // The drag begins only once the pointer's start is known, since every later drag event is
    // measured from it.
    if (!LocalPointer(eventData, _pointerStartLocal)) return;
    _contentStartPosition = content->anchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!_dragging || eventData.button != EPointerButton::Left || !isActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!LocalPointer(eventData, local)) return;
    // Measured from the start of the drag and not from the last event, so errors do not add up and
    // content held at an edge stays in step with the pointer.
    Vector2 position = _contentStartPosition + (local - _pointerStartLocal);
    // The bounds describe the content where it is now, so the wanted position is passed as a
    // difference from that.
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == EMovementType::Elastic) {
        Rect view, box;
        Bounds(view, box);
        // The position is on the edge by now; part of the overshoot is given back. An offset of
        // -100 in a view of 200 leaves the content about 43 past the edge.
        for (int axis = 0; axis < 2; ++axis)
            if (At(offset, axis) != 0) At(position, axis) -= RubberDelta(At(offset, axis), At(view.size(), axis));
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != EPointerButton::Left) return;
    // The velocity is kept, so the late update can carry the content on.
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !content) return;
    // Wheel away from the player shows what is above, a trackpad to the right what is to the right.
    Vector2 delta = eventData.scrollDelta * -WHEEL_NOTCH_DISTANCE;
    // A view with one scrolling axis takes the stronger of the two wheel directions, so a sideways
    // wheel also scrolls a vertical list.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Elastic content may pass the edge here; the late update springs it back.
    if (movementType == EMovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    // Moved by someone else since this view last moved it: that position is the new truth.
    if (_movedBySelf && !SameVector(c->anchoredPosition(), _selfPosition)) _movedBySelf = false;
    // Measured with no movement, this is how far the content is out of place already, for instance
    // after a drag past the edge or a change of size.
    const Vector2 offset = CalculateOffset(Vector2::zero);
    if (!_dragging && dt > 0 && (offset.sqrMagnitude() > 0 || _velocity.sqrMagnitude() > 0)) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = At(_velocity, axis);
            if (movementType == EMovementType::Elastic && At(offset, axis) != 0) {
                if (std::fabs(At(offset, axis)) < SNAP_DISTANCE) {
                    // The spring's last fraction of a pixel: settle exactly on the edge.
                    At(position, axis) += At(offset, axis);
                    v = 0;
                    continue;
                }
                At(position, axis) =
                    SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), v, elasticity, dt);
                // Speeds below one unit per second are dropped, so the motion ends instead of
                // creeping on.
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // The rate is the share of speed left after one second, which makes the slowing
                // independent of the frame rate: at 0.25, half the speed is left after half a
                // second.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                At(position, axis) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == EMovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
        SetContentPosition(position);
    }
    // Must come before the snapshot below is renewed, as the speed is the distance from the
    // previous position. Blending by ten times the frame time evens out jerky input: at 0.02
    // seconds the fresh speed weighs 20 percent.
    if (_dragging && inertia && dt > 0) {
        const Vector2 fresh = (c->anchoredPosition() - _previousPosition) / dt;
        _velocity = Vector2::Lerp(_velocity, fresh, dt * 10);
    }
    Rect view, box;
    Bounds(view, box);
    const Vector2 now = c->anchoredPosition();
    if (!SameVector(now, _previousPosition) || view != _previousView || box != _previousContent) {
        // The flag and the snapshot are settled before listeners run, so a listener that scrolls
        // again does not have its own change overwritten afterwards.
        const bool announce = _movedBySelf;
        _previousPosition = now;
        _previousView = view;
        _previousContent = box;
        _movedBySelf = false;
        if (announce) onValueChanged.Invoke(normalizedPosition());
    }
}

float ScrollRect::NormalizedOnAxis(int axis) const {
    Rect view, box;
    Bounds(view, box);
    const float hidden = At(box.size(), axis) - At(view.size(), axis);
    // With nothing hidden there is no range to divide by, so the answer is one end or the other.
    if (hidden <= 0) return At(view.min(), axis) > At(box.min(), axis) ? 1.0f : 0.0f;
    // With the view at 0..100 and the box at -150..150, 200 units are hidden and 150 of them lie
    // below the view, giving 0.75.
    return (At(view.min(), axis) - At(box.min(), axis)) / hidden;
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) return;
    Rect view, box;
    Bounds(view, box);
    const float hidden = At(box.size(), axis) - At(view.size(), axis);
    // The inverse of the reading above: in the same example a value of 0.25 wants the box's lower
    // edge at -50, a shift of 100 from -150. The value is not limited to 0..1.
    const float wantedMin = At(view.min(), axis) - value * hidden;
    const float shift = wantedMin - At(box.min(), axis);
    if (std::fabs(shift) < 0.0001f) return;
    Vector2 p = c->anchoredPosition();
    At(p, axis) += shift;
    c->SetAnchoredPosition(p);
    // Set by code: recorded as seen, so nothing is announced for it.
    _previousPosition = p;
    Bounds(_previousView, _previousContent);
}

Vector2 ScrollRect::normalizedPosition() const { return Vector2(NormalizedOnAxis(0), NormalizedOnAxis(1)); }
// The axes are set one after the other, and the second call measures the bounds again after the
// first has moved the content.
void ScrollRect::SetNormalizedPosition(const Vector2& value) {
    SetNormalizedOnAxis(value.x, 0);
    SetNormalizedOnAxis(value.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedOnAxis(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 1); }

// The strings are the names by which members are looked up at run time, so changing one breaks
// whoever asks for the old name, even though the code still compiles.
void ScrollRect::RegisterType(TypeRegistry& registry) {
    registry.Register<ScrollRect>("ScrollRect")
        .Base<Behaviour>()
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("onValueChanged", &ScrollRect::onValueChanged)
        .Method("StopMovement", &ScrollRect::StopMovement);
}

}  // namespace Engine
