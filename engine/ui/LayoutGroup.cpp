/*
 * Supplies what layout groups share: choosing the children that take part, noticing changes,
 * keeping the group's own sizes and placing children. The frame's layout pass asks
 * LayoutInputsChanged, which compares with remembered copies; after a change, the horizontal input
 * step refills _rectChildren before children are placed. The watched list holds all shown
 * children, while _rectChildren also leaves out those that ignore layout.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObjects.h"

namespace Engine {

RectTransform* LayoutGroup::rectTransform() const {
    // Asked for every child placed: the cheap type test first.
    if (RectTransform* rt = RectTransform::Of(transform())) return rt;
    return EnsureRectTransform(gameObject());
}

void LayoutGroup::GatherChildren() {
    _rectChildren.clear();
    size_t shown = 0;
    for (Transform* t : transform()->children()) {
        RectTransform* rt = RectTransform::Of(t);
        if (!rt || !rt->gameObject()->activeInHierarchy()) continue;
        // Slots follow the position among shown children. Hide the first of three and the other
        // two move to slots 0 and 1, where the child no longer matches and IgnoresLayout is asked
        // again.
        if (_ignoring.size() <= shown) _ignoring.resize(shown + 1);
        Ignoring& seen = _ignoring[shown++];
        if (seen.child != rt || seen.version != rt->layoutInputsVersion()) {
            seen = Ignoring{rt, rt->layoutInputsVersion(), LayoutUtility::IgnoresLayout(rt)};
        }
        if (!seen.ignores) _rectChildren.push_back(rt);
    }
}

// A derived group that overrides this has to call GatherChildren itself, or rectChildren() stays
// as last gathered.
void LayoutGroup::CalculateLayoutInputHorizontal() { GatherChildren(); }

bool LayoutGroup::LayoutInputsChanged() {
    bool changed = Remember(_watchedActive, isActiveAndEnabled());
    if (!_watchedActive) return changed;
    // No short circuit: padding and alignment are both remembered in this look, so two edits made
    // together are not reported again next frame.
    changed |= Remember(_watchedPadding, padding);
    changed |= Remember(_watchedAlignment, childAlignment);
    // Which children are shown, in which order. (A child that starts or stops ignoring layout
    // says so itself: its layout element is watched too.)
    if (transform()->childrenVersion() == _watchedChildrenVersion && transform() == _watchedTransform)
        return changed | SettingsChanged();
    // A new version only hints at a change; the walk below decides whether the shown children
    // really differ.
    _watchedChildrenVersion = transform()->childrenVersion();
    _watchedTransform = transform();
    size_t n = 0;
    bool same = true;
    for (Transform* t : transform()->children()) {
        RectTransform* rt = RectTransform::Of(t);
        if (!rt || !rt->gameObject()->activeInHierarchy()) continue;
        same = same && n < _watchedChildren.size() && _watchedChildren[n] == rt;
        ++n;
    }
    // The count catches removals at the end: going from a, b, c to a, b matches both slots, yet n
    // is 2 against 3.
    if (!same || n != _watchedChildren.size()) {
        _watchedChildren.clear();
        for (Transform* t : transform()->children()) {
            RectTransform* rt = RectTransform::Of(t);
            if (rt && rt->gameObject()->activeInHierarchy()) _watchedChildren.push_back(rt);
        }
        changed = true;
    }
    // Settings last: they may compare what they read of the children listed just now.
    changed |= SettingsChanged();
    return changed;
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    if (axis == 0) {
        _totalMin.x = min;
        _totalPreferred.x = preferred;
        _totalFlexible.x = flexible;
    } else {
        _totalMin.y = min;
        _totalPreferred.y = preferred;
        _totalFlexible.y = flexible;
    }
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment);
    // Anchors count row by row, three to a row: value 5 gives 5 % 3 = 2, so 1 on x, and 5 / 3 = 1,
    // so 0.5 on y.
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    return StartOffset(axis, requiredSpaceWithoutPadding, rectTransform()->rect());
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding, const Rect& ownRect) const {
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const float available = axis == 0 ? ownRect.width : ownRect.height;
    // Negative when the content is too big: 140 in 100 with no padding and alignment 0.5 starts at
    // -20.
    const float surplus = available - (requiredSpaceWithoutPadding + pad);
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scale,
                                    const Rect* ownRect) const {
    if (!child) return;
    const EEdge edge = axis == 0 ? EEdge::Left : EEdge::Top;
    if (ownRect) {
        child->SetInsetAndSizeFromParentEdge(edge, pos, size, *ownRect);
    } else {
        child->SetInsetAndSizeFromParentEdge(edge, pos, size);
    }
    if (scale != 1.0f) {
        // A scaled child takes its scaled size: move its pivot to where the scaled box sits.
        Vector2 a = child->anchoredPosition();
        const float p = axis == 0 ? child->pivot().x : child->pivot().y;
        if (axis == 0) {
            // With pos 10, size 100, pivot 0.5 and scale 2 the pivot goes to 110, so the box
            // covers 10 to 210.
            a.x = pos + size * p * scale;
        } else {
            // Y grows up while pos counts down from the top, hence the minus signs and 1 - p.
            a.y = -pos - size * (1 - p) * scale;
        }
        child->SetAnchoredPosition(a);
    }
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform* child, int axis, float pos, float scale,
                                            const Rect* ownRect) const {
    if (!child) return;
    const float size = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
    SetChildAlongAxis(child, axis, pos, size, scale, ownRect);
}

void LayoutGroup::RegisterType(TypeRegistry& registry) {
    registry.Register<LayoutGroup>("LayoutGroup")
        .Base<Behaviour>()
        .Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment);
}

}  // namespace Engine
