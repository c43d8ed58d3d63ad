/*
 * Keeps a rectangle that hangs from its parent by anchors in step with the plain local position of
 * its transform. Both the anchored and the local position can be written from outside; Refresh
 * compares them with the values last seen, decides which one is meant and updates the other.
 * Setters first Refresh to settle earlier writes, then change a field; where size or pivot
 * changed, PropagateRectChange carries it down to the children. Sizes are computed on demand by
 * Size and cached until SizesChanged or a differing field or parent outdates them. LayoutTracker
 * hears of changes to size, pivot and parent.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/LayoutTracker.h"

namespace Engine {

namespace {
// Exact comparison: the approximate operator== of Vector2 would hide small moves.
bool Same(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
bool Stretched(const Vector2& min, const Vector2& max) { return min.x != max.x || min.y != max.y; }
}  // namespace

RectTransform::RectTransform() { LayoutTracker::MarkDirty(this); }

RectTransform::~RectTransform() { LayoutTracker::Forget(this); }

// The point in the parent's space that the anchored position counts from: the pivot's share of the
// way between the anchors. With x anchors 0 and 1, pivot 0.5 and a parent from -50 to 50 it is -50
// + 100 * 0.5 = 0.
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    const Vector2 at(_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x,
                     _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y);
    return Vector2(parent.x + parent.width * at.x, parent.y + parent.height * at.y);
}

// Anchor span plus size delta: in a parent 100 wide, anchors 0 and 1 with a delta of -20 give 80.
Vector2 RectTransform::ComputeSize(const Rect& parent) const {
    return Vector2(parent.width * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
                   parent.height * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y);
}

Rect RectTransform::parentRect() const {
    if (const RectTransform* p = Of(parent())) return p->rect();
    return Rect();
}

Vector2 RectTransform::Size() const {
    const bool ownUnchanged =
        Same(_anchorMin, _seenAnchorMin) && Same(_anchorMax, _seenAnchorMax) && Same(_sizeDelta, _seenSizeDelta);
    if (ownUnchanged && _cachedEpoch == _sizeEpoch && _cachedParent == parent()) return _cachedSize;
    if (!ownUnchanged) {
        // Written straight into the fields: what hangs below may have changed too.
        _seenAnchorMin = _anchorMin;
        _seenAnchorMax = _anchorMax;
        _seenSizeDelta = _sizeDelta;
        SizesChanged();
    }
    const RectTransform* p = Of(parent());
    const Vector2 parentSize = p ? p->Size() : Vector2(0, 0);
    _cachedSize = Vector2(parentSize.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
                          parentSize.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y);
    _cachedEpoch = _sizeEpoch;
    _cachedParent = parent();
    return _cachedSize;
}

// Local space has its origin at the pivot: a size of 100 by 40 with a centered pivot starts at
// (-50, -20).
Rect RectTransform::rect() const {
    const Vector2 size = Size();
    return Rect(-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y);
}

void RectTransform::MoveLocalXY(const Vector2& xy) const {
    auto* self = const_cast<RectTransform*>(this);
    const Vector3 p = localPosition();
    self->SetLocalPosition(Vector3(xy.x, xy.y, p.z));
}

void RectTransform::Refresh() const { Refresh(parentRect()); }

// Example on one axis, aligned with reference 0 and both positions 10: code moves local to 25, so
// the anchored position becomes 25; if the reference has meanwhile gone to 50, local ends at 75.
void RectTransform::Refresh(const Rect& parent) const {
    const Vector2 reference = AnchorReference(parent);
    const Vector2 local(localPosition());
    Vector2 target = local;
    if (!Same(_anchoredPosition, _anchoredWritten)) {
        // Written from outside (scene file, copy): that value is the one meant.
        target = reference + _anchoredPosition;
    } else if (!_aligned) {
        _anchoredPosition = local - reference;
    } else {
        if (!Same(local, _seenLocal)) _anchoredPosition = local - _alignedReference;
        if (!Same(reference, _alignedReference)) target = reference + _anchoredPosition;
    }
    _aligned = true;
    _anchoredWritten = _anchoredPosition;
    _alignedReference = reference;
    if (!Same(target, local)) MoveLocalXY(target);
    _seenLocal = target;
}

// Realigns the children after this rectangle's size or pivot changed. The recursion stops at a
// child whose anchors coincide, as its size, and so what its own children hang from, stays the
// same.
void RectTransform::PropagateRectChange() const {
    const Rect own = rect();
    for (Transform* child : children()) {
        RectTransform* rt = Of(child);
        if (!rt) continue;
        rt->Refresh(own);
        // Only a stretched child's own size follows ours, and with it its children's anchors.
        if (Stretched(rt->_anchorMin, rt->_anchorMax)) {
            LayoutTracker::Resized(rt);
            rt->PropagateRectChange();
        }
    }
}

void RectTransform::OnParentChanged() {
    LayoutTracker::MarkDirty(this);
    SizesChanged();
    if (!_aligned || !Same(_anchoredPosition, _anchoredWritten)) {
        Refresh();
    } else {
        // Unlike in Refresh, a changed local position is measured from the new reference, because
        // it is already given in the new parent's space.
        const Vector2 reference = AnchorReference(parentRect());
        const Vector2 local(localPosition());
        Vector2 target = local;
        if (Same(local, _seenLocal)) {
            // Re-parented keeping local values: keep the anchored position, as a copy placed
            // under a new parent expects.
            target = reference + _anchoredPosition;
        } else {
            // Re-parented keeping the world pose: the position is what the world says.
            _anchoredPosition = local - reference;
        }
        _anchoredWritten = _anchoredPosition;
        _alignedReference = reference;
        if (!Same(target, local)) MoveLocalXY(target);
        _seenLocal = target;
    }
    PropagateRectChange();
}

Vector2 RectTransform::anchoredPosition() const {
    Refresh();
    return _anchoredPosition;
}

Vector3 RectTransform::anchoredPosition3D() const {
    const Vector2 a = anchoredPosition();
    return Vector3(a.x, a.y, localPosition().z);
}

// Refresh comes first to bring _alignedReference up to date. Both anchored fields get the value,
// or the next Refresh would take it for an outside write.
void RectTransform::SetAnchoredPosition(const Vector2& v) {
    Refresh();
    _anchoredPosition = v;
    _anchoredWritten = v;
    const Vector2 target = _alignedReference + v;
    if (!Same(target, Vector2(localPosition()))) MoveLocalXY(target);
    _seenLocal = target;
}

void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
    SetAnchoredPosition(Vector2(v.x, v.y));
    const Vector3 p = localPosition();
    if (p.z != v.z) SetLocalPosition(Vector3(p.x, p.y, v.z));
}

// The first Refresh settles earlier writes under the old anchors, the second moves local by the
// shift of the reference while the anchored position stays. In a parent from -50 to 50 with pivot
// and both anchors at 0.5, an anchor minimum of 0 moves the reference from 0 to -25 and widens the
// rectangle by 50.
void RectTransform::SetAnchorMin(const Vector2& v) {
    if (Same(v, _anchorMin)) return;
    LayoutTracker::Resized(this);
    Refresh();
    _anchorMin = v;
    SizesChanged();
    Refresh();
    PropagateRectChange();
}

void RectTransform::SetAnchorMax(const Vector2& v) {
    if (Same(v, _anchorMax)) return;
    LayoutTracker::Resized(this);
    Refresh();
    _anchorMax = v;
    SizesChanged();
    Refresh();
    PropagateRectChange();
}

// The size stays, so there is no SizesChanged; but the rectangle shifts around its position, and
// the children's references with it.
void RectTransform::SetPivot(const Vector2& v) {
    if (Same(v, _pivot)) return;
    LayoutTracker::MarkDirty(this);
    Refresh();
    _pivot = v;
    Refresh();
    PropagateRectChange();
}

// No second Refresh: the size delta has no part in the anchor reference, so the position holds.
void RectTransform::SetSizeDelta(const Vector2& v) {
    if (Same(v, _sizeDelta)) return;
    LayoutTracker::Resized(this);
    Refresh();
    _sizeDelta = v;
    SizesChanged();
    PropagateRectChange();
}

Vector2 RectTransform::offsetMin() const {
    const Vector2 a = anchoredPosition();
    return Vector2(a.x - _sizeDelta.x * _pivot.x, a.y - _sizeDelta.y * _pivot.y);
}

Vector2 RectTransform::offsetMax() const {
    const Vector2 a = anchoredPosition();
    return Vector2(a.x + _sizeDelta.x * (1 - _pivot.x), a.y + _sizeDelta.y * (1 - _pivot.y));
}

// Moves the lower left corner and leaves the upper right one. On one axis with anchored position
// 0, delta 100 and pivot 0.5 the offsets are -50 and 50; setting -30 gives shift 20, delta 80 and
// anchored position 10, so offsets -30 and 50.
void RectTransform::SetOffsetMin(const Vector2& v) {
    const Vector2 shift = v - offsetMin();
    const Vector2 a = anchoredPosition();
    SetSizeDelta(_sizeDelta - shift);
    SetAnchoredPosition(Vector2(a.x + shift.x * (1 - _pivot.x), a.y + shift.y * (1 - _pivot.y)));
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    const Vector2 shift = v - offsetMax();
    const Vector2 a = anchoredPosition();
    SetSizeDelta(_sizeDelta + shift);
    SetAnchoredPosition(Vector2(a.x + shift.x * _pivot.x, a.y + shift.y * _pivot.y));
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Refresh();
    auto corners = GetLocalCorners();
    const Matrix4x4& m = localToWorldMatrix();
    for (auto& c : corners) c = m.MultiplyPoint3x4(c);
    return corners;
}

// Anchors stay, so their span is taken off: 60 wide in a parent of 100 with anchors 0 and 1 needs
// a delta of -40.
void RectTransform::SetSizeWithCurrentAnchors(EAxis axis, float size) {
    const int i = static_cast<int>(axis);
    const Rect p = parentRect();
    const float span = i == 0 ? p.width * (_anchorMax.x - _anchorMin.x) : p.height * (_anchorMax.y - _anchorMin.y);
    Vector2 sd = _sizeDelta;
    At(sd, i) = size - span;
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(EEdge edge, float inset, float size) {
    SetInsetAndSizeFromParentEdge(edge, inset, size, parentRect());
}

// Fixes one axis to a parent edge and leaves the other axis alone. For Top with inset 10, size 40
// and pivot 0.5 the anchored y is -10 - 20 = -30, which puts the upper edge 10 below the parent's.
// The rectangle passed in must be the parent's current one.
void RectTransform::SetInsetAndSizeFromParentEdge(EEdge edge, float inset, float size, const Rect& parent) {
    const int i = (edge == EEdge::Top || edge == EEdge::Bottom) ? 1 : 0;
    const bool farEdge = edge == EEdge::Top || edge == EEdge::Right;
    const float anchor = farEdge ? 1.0f : 0.0f;
    const float pivot = i == 0 ? _pivot.x : _pivot.y;
    const float placed = farEdge ? -inset - size * (1 - pivot) : inset + size * pivot;
    // A layout places most children where they already are: nothing moved from outside and
    // nothing to change leaves it at that.
    if (_aligned && At(_anchorMin, i) == anchor && At(_anchorMax, i) == anchor && At(_sizeDelta, i) == size &&
        At(_anchoredPosition, i) == placed && Same(_anchoredPosition, _anchoredWritten) &&
        Same(Vector2(localPosition()), _seenLocal) && Same(AnchorReference(parent), _alignedReference))
        return;
    // Settles earlier writes first, since the anchored value of the other axis is carried over
    // below.
    Refresh(parent);
    Vector2 a = _anchoredPosition;
    const Vector2 oldMin = _anchorMin, oldMax = _anchorMax, oldSize = _sizeDelta;
    At(_anchorMin, i) = anchor;
    At(_anchorMax, i) = anchor;
    At(_sizeDelta, i) = size;
    const bool resized = !Same(oldMin, _anchorMin) || !Same(oldMax, _anchorMax) || !Same(oldSize, _sizeDelta);
    if (resized) {
        SizesChanged();
        LayoutTracker::Resized(this);
    }
    const float p = i == 0 ? _pivot.x : _pivot.y;
    At(a, i) = farEdge ? -inset - size * (1 - p) : inset + size * p;
    const Vector2 reference = AnchorReference(parent);
    _anchoredPosition = a;
    _anchoredWritten = a;
    _alignedReference = reference;
    const Vector2 target = reference + a;
    if (!Same(target, Vector2(localPosition()))) MoveLocalXY(target);
    _seenLocal = target;
    // Children hang from this rectangle's size and pivot; a move alone leaves them be.
    if (resized) PropagateRectChange();
}

void RectTransform::ResetToFillParent() {
    LayoutTracker::Resized(this);
    Refresh();
    _anchorMin = Vector2(0, 0);
    _anchorMax = Vector2(1, 1);
    _sizeDelta = Vector2(0, 0);
    SizesChanged();
    const Vector2 reference = AnchorReference(parentRect());
    _anchoredPosition = Vector2(0, 0);
    _anchoredWritten = _anchoredPosition;
    _alignedReference = reference;
    if (!Same(reference, Vector2(localPosition()))) MoveLocalXY(reference);
    _seenLocal = reference;
    PropagateRectChange();
}

// Values set through these fields bypass the setters, which is why Size and Refresh compare the
// fields with what they last saw.
void RectTransform::RegisterType(TypeRegistry& registry) {
    registry.Register<RectTransform>("RectTransform")
        .Base<Transform>()
        .Field("anchorMin", &RectTransform::_anchorMin)
        .Field("anchorMax", &RectTransform::_anchorMax)
        .Field("anchoredPosition", &RectTransform::_anchoredPosition)
        .Field("sizeDelta", &RectTransform::_sizeDelta)
        .Field("pivot", &RectTransform::_pivot);
}

}  // namespace Engine
