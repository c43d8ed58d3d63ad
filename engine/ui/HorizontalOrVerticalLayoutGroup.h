#pragma once

#include <vector>

#include "engine/math/Vector3.h"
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
    bool SettingsChanged() override;
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    struct Settings {
        float spacing = 0;
        bool flags[7] = {};
        friend bool operator==(const Settings&, const Settings&) = default;
    } _watchedSettings;
    // The children's scales, when they count.
    std::vector<Vector3> _watchedScales;

    // What the child at `index` of the gathered children asks for along the axis.
    void ChildSizes(size_t index, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                    float& flexible);

    // What each child asked for when it last worked its sizes out: a pass that changed one row
    // of a long list asks that row alone.
    struct AskedSizes {
        const RectTransform* child = nullptr;
        std::uint32_t version[2] = {};
        bool known[2] = {};
        float min[2] = {}, preferred[2] = {}, flexible[2] = {};
    };
    std::vector<AskedSizes> _asked;
};

}  // namespace Engine
