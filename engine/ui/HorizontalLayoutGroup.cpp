/*
 * Lays children out in a row by handing the shared axis code IS_VERTICAL = false, which makes axis
 * 0 the main axis and axis 1 the one across; the horizontal calculation runs the LayoutGroup step
 * before adding up sizes.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/TypeRegistry.h"

namespace Engine {

namespace {
constexpr bool IS_VERTICAL = false;
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, IS_VERTICAL);
}

void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, IS_VERTICAL); }

void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, IS_VERTICAL); }

void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, IS_VERTICAL); }

void HorizontalLayoutGroup::RegisterType(TypeRegistry& registry) {
    registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
}

}  // namespace Engine
