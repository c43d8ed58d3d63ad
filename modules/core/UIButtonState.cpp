/*
 * Gives the four pointer handlers empty bodies, so a derived class need not define those it
 * ignores.
 */
#include "modules/core/UIButtonState.h"

namespace Tovix::Module::Core {

void UIButtonState::OnPointerEnter(Engine::PointerEventData&) {}
void UIButtonState::OnPointerExit(Engine::PointerEventData&) {}
void UIButtonState::OnPointerDown(Engine::PointerEventData&) {}
void UIButtonState::OnPointerUp(Engine::PointerEventData&) {}

}  // namespace Tovix::Module::Core
