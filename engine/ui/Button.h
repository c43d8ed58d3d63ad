#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

// A control that raises `onClick` when pressed and released over it while interactable. A press
// that turns into dragging the list around it is no click.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;

    static void RegisterType(TypeRegistry& registry);
};

}  // namespace Engine
