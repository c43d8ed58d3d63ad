/*
 * Detects when a LayoutElement's settings differ from those last laid out, by taking a snapshot
 * and handing it to Remember with the stored one, and registers the fields by name.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/TypeRegistry.h"

namespace Engine {

bool LayoutElement::LayoutInputsChanged() {
    LayoutInputs now;
    now.active = isActiveAndEnabled();
    // While inactive, the other values keep their defaults, so editing a disabled element does not
    // alter its snapshot.
    if (now.active) {
        now.ignore = ignoreLayoutFlag;
        now.values[0] = minWidthValue;
        now.values[1] = minHeightValue;
        now.values[2] = preferredWidthValue;
        now.values[3] = preferredHeightValue;
        now.values[4] = flexibleWidthValue;
        now.values[5] = flexibleHeightValue;
        now.priority = priority;
    }
    return Remember(_laidOutFrom, now);
}

// Registered names drop the Value and Flag endings of the members they bind.
void LayoutElement::RegisterType(TypeRegistry& registry) {
    registry.Register<LayoutElement>("LayoutElement")
        .Base<Behaviour>()
        .Field("ignoreLayout", &LayoutElement::ignoreLayoutFlag)
        .Field("minWidth", &LayoutElement::minWidthValue)
        .Field("minHeight", &LayoutElement::minHeightValue)
        .Field("preferredWidth", &LayoutElement::preferredWidthValue)
        .Field("preferredHeight", &LayoutElement::preferredHeightValue)
        .Field("flexibleWidth", &LayoutElement::flexibleWidthValue)
        .Field("flexibleHeight", &LayoutElement::flexibleHeightValue)
        .Field("layoutPriority", &LayoutElement::priority);
}

}  // namespace Engine
