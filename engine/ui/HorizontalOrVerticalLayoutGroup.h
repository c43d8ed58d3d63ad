#pragma once

#include "engine/ui/LayoutGroup.h"

namespace Engine {

// Children in one row or column. Along the main axis each child gets between its minimum and its
// preferred size (as much as the group has room for), and its share of any room beyond all
// preferred sizes by flexibility; across it a child fills the group when it controls the child's
// size (within the child's limits), else keeps its own and is aligned.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childScaleWidth = false;
    bool childScaleHeight = false;
    bool reverseArrangement = false;

    static void RegisterType(TypeRegistry& registry);

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void ChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                    float& flexible) const;
};

}  // namespace Engine
