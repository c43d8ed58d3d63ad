/*
 * Lays children out in a column by fixing the vertical flag for the shared row-or-column base:
 * each override passes its axis, 0 for width or 1 for height, so measuring and placing differ only
 * in that number.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/TypeRegistry.h"

namespace Engine {

namespace {
constexpr bool IS_VERTICAL = true;
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, IS_VERTICAL);
}

void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, IS_VERTICAL); }

void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, IS_VERTICAL); }

void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, IS_VERTICAL); }

void VerticalLayoutGroup::RegisterType(TypeRegistry& registry) {
    registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
}

}  // namespace Engine
