#pragma once

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace Engine {
class ScrollRect;
class TypeRegistry;
}  // namespace Engine

namespace MoreApp {

// Sits on a child of the carousel's scroll view and takes its drags: each is handed to the
// scroll view first, so it still moves, and then announced to whoever watches the carousel.
class ScrollEvent : public Engine::Behaviour,
                    public Engine::IBeginDragHandler,
                    public Engine::IDragHandler,
                    public Engine::IEndDragHandler {
public:
    Engine::Ref<Engine::ScrollRect> scrollBannerHorizontal;

    Engine::Action<Engine::PointerEventData&> onBeginDrag;
    Engine::Action<Engine::PointerEventData&> onDrag;
    Engine::Action<Engine::PointerEventData&> onEndDrag;

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

    static void RegisterType(Engine::TypeRegistry& registry);
};

}  // namespace MoreApp
