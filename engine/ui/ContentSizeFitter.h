#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/LayoutTracker.h"

namespace Engine {

class TypeRegistry;

enum class EFitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its own rectangle to what the layout elements on its object ask for (a text's preferred
// size, a layout group's total), in the frame's layout pass.
class ContentSizeFitter final : public Behaviour, public ILayoutSelfController, public ILayoutWatched {
public:
    ContentSizeFitter() : ILayoutWatched(this) {}

    EFitMode horizontalFit = EFitMode::Unconstrained;
    EFitMode verticalFit = EFitMode::Unconstrained;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    bool LayoutInputsChanged() override;

    static void RegisterType(TypeRegistry& registry);

private:
    void Fit(int axis, EFitMode mode);

    struct LayoutInputs {
        bool active = false;
        EFitMode horizontal = EFitMode::Unconstrained, vertical = EFitMode::Unconstrained;
        friend bool operator==(const LayoutInputs&, const LayoutInputs&) = default;
    } _laidOutFrom;
};

}  // namespace Engine
