#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"

namespace Tovix::Module::Core {

// Hears the UI toolkit's pointer enter, exit, down and up on its element and does nothing with
// them; buttons override what they need.
class UIButtonState : public Engine::Behaviour,
                      public Engine::IPointerEnterHandler,
                      public Engine::IPointerExitHandler,
                      public Engine::IPointerDownHandler,
                      public Engine::IPointerUpHandler {
public:
    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
};

}  // namespace Tovix::Module::Core
