#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObjects.h"

namespace Engine {

RectTransform* LayoutGroup::rectTransform() const { return EnsureRectTransform(gameObject()); }

void LayoutGroup::GatherChildren() {
    _rectChildren.clear();
    for (Transform* t : transform()->children()) {
        RectTransform* rt = RectTransform::Of(t);
        if (!rt || !rt->gameObject()->activeInHierarchy()) continue;
        if (LayoutUtility::IgnoresLayout(rt)) continue;
        _rectChildren.push_back(rt);
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() { GatherChildren(); }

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
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const float available = axis == 0 ? rectTransform()->rect().width : rectTransform()->rect().height;
    const float surplus = available - (requiredSpaceWithoutPadding + pad);
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scale) const {
    if (!child) return;
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? EEdge::Left : EEdge::Top, pos, size);
    if (scale != 1.0f) {
        // A scaled child takes its scaled size: move its pivot to where the scaled box sits.
        Vector2 a = child->anchoredPosition();
        const float p = axis == 0 ? child->pivot().x : child->pivot().y;
        if (axis == 0) {
            a.x = pos + size * p * scale;
        } else {
            a.y = -pos - size * (1 - p) * scale;
        }
        child->SetAnchoredPosition(a);
    }
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform* child, int axis, float pos, float scale) const {
    if (!child) return;
    const float size = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
    SetChildAlongAxis(child, axis, pos, size, scale);
}

void LayoutGroup::RegisterType(TypeRegistry& registry) {
    registry.Register<LayoutGroup>("LayoutGroup")
        .Base<Behaviour>()
        .Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment);
}

}  // namespace Engine
