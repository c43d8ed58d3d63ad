#include "engine/ui/LayoutElement.h"

#include "engine/core/TypeRegistry.h"

namespace Engine {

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
