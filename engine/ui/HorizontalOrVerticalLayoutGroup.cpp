/*
 * Sizes and places children in one row or column, with the same code for both directions: axis 0
 * is x, axis 1 is y, and isVertical tells which of them the children follow. CalcAlongAxis adds up
 * what the children ask for, and SetChildrenAlongAxis uses those totals to share out the real
 * size, so it has to run after the calculation for the same axis. Both take each child's figures
 * from ChildSizes, which keeps earlier answers in _asked between passes.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

bool HorizontalOrVerticalLayoutGroup::SettingsChanged() {
    Settings now;
    now.spacing = spacing;
    const bool flags[7] = {childForceExpandWidth, childForceExpandHeight, childControlWidth, childControlHeight,
                           childScaleWidth,       childScaleHeight,       reverseArrangement};
    std::copy(std::begin(flags), std::end(flags), now.flags);
    // Runs before the scales are looked at and whatever they show, so one call brings both records
    // up to date.
    bool changed = Remember(_watchedSettings, now);
    // Scaled children take up their scaled size: a tweened scale moves the others.
    if (childScaleWidth || childScaleHeight) {
        const auto& children = watchedChildren();
        // Differing counts end the comparison before the loop, which can then index both lists
        // alike. Scales are compared exactly, so even a tiny tween step counts as a change.
        bool same = _watchedScales.size() == children.size();
        for (size_t i = 0; same && i < children.size(); ++i) {
            const Vector3 a = _watchedScales[i], b = children[i]->localScale();
            same = a.x == b.x && a.y == b.y && a.z == b.z;
        }
        if (!same) {
            _watchedScales.clear();
            for (RectTransform* c : children) _watchedScales.push_back(c->localScale());
            changed = true;
        }
    }
    return changed;
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(size_t index, int axis, bool controlSize, bool forceExpand, float& min,
                                                 float& preferred, float& flexible) {
    RectTransform* child = _rectChildren[index];
    // A child whose size is not controlled asks for just what it has: its size delta serves as
    // minimum and preferred, read anew each time and not stored.
    if (!controlSize) {
        min = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
        preferred = min;
        flexible = 0;
    } else {
        if (_asked.size() != _rectChildren.size()) _asked.resize(_rectChildren.size());
        AskedSizes& asked = _asked[index];
        // Entries go by position, so after a reorder a slot may hold another child's answers. A
        // different pointer resets the slot for both axes.
        if (asked.child != child) asked = AskedSizes{child, {}, {}, {}, {}, {}};
        const auto a = static_cast<size_t>(axis);
        // The axes are tracked apart because each is asked about in its own pass; one being up to
        // date says nothing about the other.
        if (!asked.known[a] || asked.version[a] != child->layoutInputsVersion()) {
            LayoutUtility::GetSizes(child, axis, asked.min[a], asked.preferred[a], asked.flexible[a]);
            asked.version[a] = child->layoutInputsVersion();
            asked.known[a] = true;
        }
        min = asked.min[a];
        preferred = asked.preferred[a];
        flexible = asked.flexible[a];
    }
    // Applied to the result and not to the stored entry, so switching force expand does not make
    // the stored answers out of date.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // In a row (isVertical false) axis 1 runs across; in a column axis 0 does.
    const bool across = isVertical != (axis == 1);
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    for (size_t i = 0; i < _rectChildren.size(); ++i) {
        RectTransform* child = _rectChildren[i];
        float min, preferred, flexible;
        ChildSizes(i, axis, control, expand, min, preferred, flexible);
        if (useScale) {
            // Flexibility is scaled too, because a child takes up its size times its scale. With
            // 100 to spare, flexibility 1 and scale 2, the total is 2 and the multiplier 50; the
            // child grows by 50, which covers the 100.
            const float s = axis == 0 ? child->localScale().x : child->localScale().y;
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        if (across) {
            totalMin = std::max(min + pad, totalMin);
            totalPreferred = std::max(preferred + pad, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds spacing after each child, one more than there are gaps: padding 20 and three
    // children of 50 with spacing 10 reach 200, and taking one back gives 190. An empty group has
    // none to take back.
    if (!across && !_rectChildren.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Keeps the preferred total from falling below the minimum, so the range SetChildrenAlongAxis
    // divides by is not negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const Rect r = rectTransform()->rect();
    const float size = axis == 0 ? r.width : r.height;
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool across = isVertical != (axis == 1);
    const int count = static_cast<int>(_rectChildren.size());
    // Reversing changes only the order of the walk: of 3 children, i = 0 takes index 2. ChildSizes
    // gets the same index, so stored entries stay with their child.
    auto indexAt = [&](int i) { return static_cast<size_t>(reverseArrangement ? count - 1 - i : i); };
    auto scaleOf = [&](RectTransform* c) {
        return useScale ? (axis == 0 ? c->localScale().x : c->localScale().y) : 1.0f;
    };

    if (across) {
        const float inner = size - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
        for (int i = 0; i < count; ++i) {
            RectTransform* child = _rectChildren[indexAt(i)];
            float min, preferred, flexible;
            ChildSizes(indexAt(i), axis, control, expand, min, preferred, flexible);
            const float s = scaleOf(child);
            // With 80 inside the padding, minimum 20 and preferred 50, an inflexible child gets 50
            // and a flexible one the full 80. A minimum above 80 wins and the child sticks out.
            const float required = Mathf::Clamp(inner, min, flexible > 0 ? size : preferred);
            const float start = StartOffset(axis, required * s, r);
            if (control) {
                SetChildAlongAxis(child, axis, start, required, s, &r);
            } else {
                const float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
                // The child keeps its own size and is aligned within the space meant for it: own
                // 50 in a space of 80 at alignment 0.5 moves it 15 past start.
                SetChildPositionAlongAxis(child, axis, start + (required - own) * alignment, s, &r);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexibleMultiplier = 0;
    const float surplus = size - TotalPreferred(axis);
    if (surplus > 0) {
        // With nothing flexible, the children are aligned as one block at their preferred sizes.
        // Otherwise the surplus is split by flexibility: 100 over flexibilities 1 and 3 gives a
        // multiplier of 25, so they grow by 25 and 75.
        if (TotalFlexible(axis) == 0) {
            pos = StartOffset(
                axis, TotalPreferred(axis) - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical()),
                r);
        } else {
            flexibleMultiplier = surplus / TotalFlexible(axis);
        }
    }
    float minToPreferred = 0;
    // Tells how far all children move from minimum to preferred: size 200 between totals of 100
    // and 300 gives 0.5. Below the minimum total it stays 0, so children keep their minimum and
    // overflow. Equal totals are left out to avoid dividing by zero.
    if (TotalMin(axis) != TotalPreferred(axis))
        minToPreferred = Mathf::Clamp01((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)));
    for (int i = 0; i < count; ++i) {
        RectTransform* child = _rectChildren[indexAt(i)];
        float min, preferred, flexible;
        ChildSizes(indexAt(i), axis, control, expand, min, preferred, flexible);
        const float s = scaleOf(child);
        float childSize = Mathf::Lerp(min, preferred, minToPreferred);
        childSize += flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize, s, &r);
        } else {
            const float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
            SetChildPositionAlongAxis(child, axis, pos + (childSize - own) * alignment, s, &r);
        }
        // Moves on by the scaled size, the same measure CalcAlongAxis used for the totals.
        pos += childSize * s + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::RegisterType(TypeRegistry& registry) {
    registry.Register<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup")
        .Base<LayoutGroup>()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("childScaleWidth", &HorizontalOrVerticalLayoutGroup::childScaleWidth)
        .Field("childScaleHeight", &HorizontalOrVerticalLayoutGroup::childScaleHeight)
        .Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

}  // namespace Engine
