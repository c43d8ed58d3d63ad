#pragma once

#include <array>
#include <cstdint>
#include <typeinfo>

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

class TypeRegistry;

enum class EAxis { Horizontal = 0, Vertical = 1 };
enum class EEdge { Left, Right, Top, Bottom };

// The transform of a UI element: a rectangle placed inside its parent's rectangle by anchors
// (fractions of the parent), a pivot (fraction of itself), an anchored position (pivot relative
// to the anchor point) and a size delta (size beyond what the anchors span).
//
// The transform's local position stays the truth for x and y, so tweens and code that move the
// object through the plain transform interface keep working; the anchored position is derived
// from it. When a parent's rectangle changes, children keep their anchored positions.
class RectTransform final : public Transform {
public:
    // New rectangles are laid out in the next pass.
    RectTransform();
    ~RectTransform() override;

    // The transform as a rectangle, or null when it is a plain transform (cheap: no cast).
    static RectTransform* Of(Transform* t) {
        return t && typeid(*t) == typeid(RectTransform) ? static_cast<RectTransform*>(t) : nullptr;
    }
    static const RectTransform* Of(const Transform* t) {
        return t && typeid(*t) == typeid(RectTransform) ? static_cast<const RectTransform*>(t) : nullptr;
    }

    Vector2 anchorMin() const { return _anchorMin; }
    void SetAnchorMin(const Vector2& v);
    Vector2 anchorMax() const { return _anchorMax; }
    void SetAnchorMax(const Vector2& v);
    Vector2 pivot() const { return _pivot; }
    // The rectangle moves around its pivot; the anchored position is kept.
    void SetPivot(const Vector2& v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& v);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& v);
    Vector2 sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const Vector2& v);
    // Lower-left and upper-right corners relative to the anchors' corners.
    Vector2 offsetMin() const;
    void SetOffsetMin(const Vector2& v);
    Vector2 offsetMax() const;
    void SetOffsetMax(const Vector2& v);

    // The rectangle in local space (the pivot at the origin).
    Rect rect() const;
    float width() const { return rect().width; }
    float height() const { return rect().height; }
    // Bottom-left, top-left, top-right, bottom-right, as the common UI toolkits order them.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Sets the size along one axis, keeping the anchors (the size delta absorbs the change).
    void SetSizeWithCurrentAnchors(EAxis axis, float size);
    // Anchors the rectangle to one edge of the parent, `inset` away from it, with `size`.
    void SetInsetAndSizeFromParentEdge(EEdge edge, float inset, float size);
    // The same, with the parent's rectangle already at hand (a layout placing many children).
    void SetInsetAndSizeFromParentEdge(EEdge edge, float inset, float size, const Rect& parentRect);
    // Stretches over the whole parent: anchors 0 to 1, no offsets.
    void ResetToFillParent();

    // The rectangle of the parent (zero when the parent is no rectangle).
    Rect parentRect() const;

    // Re-derives positions after values were written straight into the fields (scene files,
    // copies). Every accessor does this itself; the layout pass does it for whole canvases.
    void Refresh() const;
    // The same, with the parent's rectangle at hand.
    void Refresh(const Rect& parentRect) const;
    // Moves on whenever the layout elements on this object worked out their sizes again, so a
    // layout group may keep what it last asked of an unchanged child.
    std::uint32_t layoutInputsVersion() const { return _layoutInputsVersion; }

    static void RegisterType(TypeRegistry& registry);

protected:
    void OnParentChanged() override;

private:
    friend class LayoutTracker;

    // Where the anchors put the pivot, in the parent's local space.
    Vector2 AnchorReference(const Rect& parent) const;
    Vector2 ComputeSize(const Rect& parent) const;
    // The size, remembered until any rectangle changes.
    Vector2 Size() const;
    static void SizesChanged() { ++_sizeEpoch; }
    // Children keep their anchored positions when this rectangle changes.
    void PropagateRectChange() const;
    void MoveLocalXY(const Vector2& xy) const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100.0f, 100.0f};
    // The scene-file value of the anchored position. Kept in step with the local position; a
    // value written here from outside (loader, copy) differs from _anchoredWritten and wins.
    mutable Vector2 _anchoredPosition{0.0f, 0.0f};
    mutable Vector2 _anchoredWritten{0.0f, 0.0f};
    // The anchor point and local x, y the last refresh saw, to notice moves from outside.
    mutable Vector2 _alignedReference{0.0f, 0.0f};
    mutable Vector2 _seenLocal{0.0f, 0.0f};
    mutable bool _aligned = false;
    // Sizes read far more often than they change (every layout step asks its parents'), so each
    // rectangle keeps its last size while no rectangle anywhere has changed. The copies of its own
    // values notice writes made straight into the fields.
    mutable Vector2 _cachedSize;
    mutable uint64_t _cachedEpoch = 0;
    mutable const Transform* _cachedParent = nullptr;
    mutable Vector2 _seenAnchorMin, _seenAnchorMax, _seenSizeDelta;
    static inline uint64_t _sizeEpoch = 1;
    // The layout tracker's: whether it is waiting for a pass, and its part in the pass under way.
    mutable bool _layoutQueued = false;
    mutable bool _layoutFully = false;
    mutable std::uint8_t _layoutBits = 0;
    std::uint32_t _layoutInputsVersion = 0;
};

}  // namespace Engine
