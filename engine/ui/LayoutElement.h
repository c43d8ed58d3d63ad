/*
 * Holds per-object layout settings as plain fields and returns them unchanged through the layout
 * interfaces, while a private snapshot lets LayoutInputsChanged notice edits made directly to
 * those fields.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/LayoutTracker.h"

namespace Engine {

class TypeRegistry;

// Overrides the sizes an object asks its layout group for (-1: no say), or takes the object out
// of its group's layout altogether.
class LayoutElement final : public Behaviour, public ILayoutElement, public ILayoutIgnorer, public ILayoutWatched {
public:
    LayoutElement() : ILayoutWatched(this) {}

    // The Flag and Value endings are needed because a field cannot share its name with the getter
    // in the same class.
    bool ignoreLayoutFlag = false;
    float minWidthValue = -1.0f;
    float minHeightValue = -1.0f;
    float preferredWidthValue = -1.0f;
    float preferredHeightValue = -1.0f;
    float flexibleWidthValue = -1.0f;
    float flexibleHeightValue = -1.0f;
    int priority = 1;

    bool ignoreLayout() const override { return ignoreLayoutFlag; }
    float minWidth() const override { return minWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return priority; }
    bool LayoutInputsChanged() override;

    static void RegisterType(TypeRegistry& registry);

private:
    // Equality compares every member, so a new setting that affects layout must be added here and
    // filled in LayoutInputsChanged, or its edits go unnoticed.
    struct LayoutInputs {
        bool active = false, ignore = false;
        // Minimum, preferred, then flexible, each with width before height.
        float values[6] = {};
        int priority = 0;
        friend bool operator==(const LayoutInputs&, const LayoutInputs&) = default;
    } _laidOutFrom;
};

}  // namespace Engine
