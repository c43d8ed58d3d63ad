#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/LayoutTracker.h"
#include "engine/ui/TextGenerator.h"

namespace Engine {

class RectTransform;
class TypeRegistry;

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

// Base of the groups that place their children: the active children that take part, the group's
// own sizes as its parent's layout sees them, and placing a child along one axis from the
// group's left or top edge.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController, public ILayoutWatched {
public:
    LayoutGroup() : ILayoutWatched(this) {}

    RectOffset padding;
    ETextAnchor childAlignment = ETextAnchor::UpperLeft;

    void CalculateLayoutInputHorizontal() override;
    // Its settings, and which children take part in what order (added, removed, shown, hidden).
    bool LayoutInputsChanged() override;
    float minWidth() const override { return _totalMin.x; }
    float preferredWidth() const override { return _totalPreferred.x; }
    float flexibleWidth() const override { return _totalFlexible.x; }
    float minHeight() const override { return _totalMin.y; }
    float preferredHeight() const override { return _totalPreferred.y; }
    float flexibleHeight() const override { return _totalFlexible.y; }

    RectTransform* rectTransform() const;
    // The children laid out (active, not ignoring layout), as last gathered.
    const std::vector<RectTransform*>& rectChildren() const { return _rectChildren; }

    static void RegisterType(TypeRegistry& registry);

protected:
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float TotalMin(int axis) const { return axis == 0 ? _totalMin.x : _totalMin.y; }
    float TotalPreferred(int axis) const { return axis == 0 ? _totalPreferred.x : _totalPreferred.y; }
    float TotalFlexible(int axis) const { return axis == 0 ? _totalFlexible.x : _totalFlexible.y; }
    // Where content of this size starts on the axis, after padding and alignment.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding, const Rect& ownRect) const;
    // 0, 0.5 or 1: the child alignment along the axis (on y, 0 is the top).
    float AlignmentOnAxis(int axis) const;
    // Places a child `pos` from the left (x) or top (y) edge, with that size (or keeping its own).
    // `ownRect`, when given, is this group's rectangle (worked out once for all the children).
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scale = 1.0f,
                           const Rect* ownRect = nullptr) const;
    void SetChildPositionAlongAxis(RectTransform* child, int axis, float pos, float scale = 1.0f,
                                   const Rect* ownRect = nullptr) const;
    void GatherChildren();
    // A kind of group's own settings (and what they make it read of its children) since the last
    // look.
    virtual bool SettingsChanged() { return false; }
    // The children shown, as the last look saw them.
    const std::vector<RectTransform*>& watchedChildren() const { return _watchedChildren; }

    std::vector<RectTransform*> _rectChildren;

private:
    Vector2 _totalMin, _totalPreferred, _totalFlexible;
    std::vector<RectTransform*> _watchedChildren;
    std::uint32_t _watchedChildrenVersion = 0;
    const Transform* _watchedTransform = nullptr;
    // Whether each child ignored layout when its layout elements last changed.
    struct Ignoring {
        const RectTransform* child = nullptr;
        std::uint32_t version = 0;
        bool ignores = false;
    };
    std::vector<Ignoring> _ignoring;
    bool _watchedActive = false;
    RectOffset _watchedPadding;
    ETextAnchor _watchedAlignment = ETextAnchor::UpperLeft;
};

}  // namespace Engine
