/*
 * Turns a left click into an `onClick` event, provided the button is active, enabled and
 * interactable at the moment the click arrives.
 */
#include "engine/ui/Button.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != EPointerButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::RegisterType(TypeRegistry& registry) {
    registry.Register<Button>("Button").Base<Selectable>().Field("onClick", &Button::onClick);
}

}  // namespace Engine
