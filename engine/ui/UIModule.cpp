/*
 * Connects the UI to the engine: input and layout hooks in the frame loop, a reset of the state
 * the UI classes share, and the registration of the component types. InstallUI and RegisterUITypes
 * do not call each other; the first is about running frames, the second only fills the registry it
 * is given.
 */
#include "engine/ui/UIModule.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/OverlayDrawList.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextRunCache.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine {

void InstallUI() {
    // The name of the first hook doubles as the sign that the UI is installed, so a second call
    // adds neither hooks nor a reset.
    if (FrameLoop::HasHook("ui.events")) return;
    FrameLoop::AddHook(EFramePhase::Input, HookPlace::UI_EVENTS, "ui.events", [] {
        // Runs each time, even with no current event system, and before events are processed.
        TextInput::BeginFrame();
        if (EventSystem* s = EventSystem::current()) s->Process();
    });
    // Layout belongs to the render phase. Game code that changes a text in its update therefore
    // still reads the old rectangle until this hook has run.
    FrameLoop::AddHook(EFramePhase::Render, HookPlace::UI_LAYOUT, "ui.layout", [] { CanvasUpdate::RenderPhase(); });
    // Gathers the resets of static UI state in one place. A new class that keeps such state needs
    // its own line here, or what it holds outlives the reset.
    RegisterReset("ui", [] {
        Canvas::ResetAll();
        EventSystem::ResetAll();
        Graphic::ResetFades();
        CanvasUpdate::Reset();
        OverlayDrawList::Reset();
        FontLibrary::Reset();
        TextRunCache::Reset();
        TextInput::Reset();
    });
}

// The caller need not register the render types separately, as they go in first here. The order
// below matters to a reader adding a type: put a base before the types built on it.
void RegisterUITypes(TypeRegistry& registry) {
    RegisterRenderTypes(registry);
    RectTransform::RegisterType(registry);
    Canvas::RegisterType(registry);
    CanvasScaler::RegisterType(registry);
    CanvasGroup::RegisterType(registry);
    Graphic::RegisterType(registry);
    Image::RegisterType(registry);
    RawImage::RegisterType(registry);
    Text::RegisterType(registry);
    RectMask2D::RegisterType(registry);
    Mask::RegisterType(registry);
    LayoutGroup::RegisterType(registry);
    HorizontalOrVerticalLayoutGroup::RegisterType(registry);
    VerticalLayoutGroup::RegisterType(registry);
    HorizontalLayoutGroup::RegisterType(registry);
    GridLayoutGroup::RegisterType(registry);
    ContentSizeFitter::RegisterType(registry);
    LayoutElement::RegisterType(registry);
    EventSystem::RegisterType(registry);
    GraphicRaycaster::RegisterType(registry);
    // Comes before Toggle, whose own registration names Selectable as its base.
    Selectable::RegisterType(registry);
    Button::RegisterType(registry);
    Toggle::RegisterType(registry);
    ToggleGroup::RegisterType(registry);
    Slider::RegisterType(registry);
    ScrollRect::RegisterType(registry);
    InputField::RegisterType(registry);
    Dropdown::RegisterType(registry);
}

}  // namespace Engine
