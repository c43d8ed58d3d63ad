/*
 * Turns each axis's fit mode into a size for the object's own rectangle, with the horizontal axis
 * set first so that heights can be asked for at the final width.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObjects.h"

namespace Engine {

// Unconstrained returns before touching the rectangle, so a size set by hand or by a parent layout
// stays.
void ContentSizeFitter::Fit(int axis, EFitMode mode) {
    if (mode == EFitMode::Unconstrained) return;
    RectTransform* rt = EnsureRectTransform(gameObject());
    const float size =
        mode == EFitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? EAxis::Horizontal : EAxis::Vertical, size);
}

// An inactive fitter reports both axes as Unconstrained, so editing its modes is no change until
// it becomes active.
bool ContentSizeFitter::LayoutInputsChanged() {
    const bool active = isActiveAndEnabled();
    return Remember(_laidOutFrom, LayoutInputs{active, active ? horizontalFit : EFitMode::Unconstrained,
                                               active ? verticalFit : EFitMode::Unconstrained});
}

void ContentSizeFitter::SetLayoutHorizontal() { Fit(0, horizontalFit); }
void ContentSizeFitter::SetLayoutVertical() { Fit(1, verticalFit); }

void ContentSizeFitter::RegisterType(TypeRegistry& registry) {
    registry.Register<ContentSizeFitter>("ContentSizeFitter")
        .Base<Behaviour>()
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

}  // namespace Engine
