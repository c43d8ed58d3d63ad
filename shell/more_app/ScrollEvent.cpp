/*
 * Passes drag events from its own object on to a linked scroll view and then to its listeners.
 * With no scroll view linked, the listeners are still called.
 */
#include "shell/more_app/ScrollEvent.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/ScrollRect.h"

namespace MoreApp {

// The scroll view goes first, so listeners run after it has handled the event.
void ScrollEvent::OnBeginDrag(Engine::PointerEventData& eventData) {
    if (Engine::ScrollRect* scroll = scrollBannerHorizontal.Get()) scroll->OnBeginDrag(eventData);
    onBeginDrag.Invoke(eventData);
}

void ScrollEvent::OnDrag(Engine::PointerEventData& eventData) {
    if (Engine::ScrollRect* scroll = scrollBannerHorizontal.Get()) scroll->OnDrag(eventData);
    onDrag.Invoke(eventData);
}

void ScrollEvent::OnEndDrag(Engine::PointerEventData& eventData) {
    if (Engine::ScrollRect* scroll = scrollBannerHorizontal.Get()) scroll->OnEndDrag(eventData);
    onEndDrag.Invoke(eventData);
}

void ScrollEvent::RegisterType(Engine::TypeRegistry& registry) {
    // Only the scroll view reference is registered as a field; the three events are not.
    registry.Register<ScrollEvent>("ScrollEvent")
        .Base<Engine::Behaviour>()
        .Field("scrollBannerHorizontal", &ScrollEvent::scrollBannerHorizontal);
}

}  // namespace MoreApp
