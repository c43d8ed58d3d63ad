/*
 * Reduces pointer, selection and interactability flags to a single state and shows it on the
 * target graphic as a colour fade or a sprite swap. The event handlers do little more than record
 * a flag and call EvaluateState, which picks the state by precedence and calls DoStateTransition
 * when it differs from the one last shown. Update evaluates again each frame, and that is how a
 * canvas group switched off above the control takes effect, since no event here reports it.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

void Selectable::Awake() {
    // A graphic that was assigned explicitly is kept; one on the same object is just the fallback.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { EvaluateState(true); }

// The flags are cleared so that a hover or press from before is not shown when the control is
// enabled again. The transition is called directly because EvaluateState would pick Disabled for a
// control that isn't interactable, while the graphic should be left with its normal look.
void Selectable::OnDisable() {
    _pointerInside = false;
    _pointerDown = false;
    _hasSelection = false;
    DoStateTransition(ESelectionState::Normal, true);
    _state = ESelectionState::Normal;
}

void Selectable::Update() { EvaluateState(false); }

void Selectable::SetInteractable(bool value) {
    if (_interactable == value) return;
    _interactable = value;
    if (!value) {
        // Gives up the selection if this control holds it. The switch is already off by then, so
        // an evaluation during the deselection gives Disabled.
        EventSystem* es = EventSystem::current();
        if (es && es->currentSelectedGameObject() == gameObject()) es->SetSelectedGameObject(nullptr);
    }
    EvaluateState(false);
}

bool Selectable::IsInteractable() const { return _interactable && CanvasGroupsAt(gameObject()).interactable; }

// Null when there is no target graphic or it is another kind of graphic.
Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic.Get()); }

// The first match wins: Disabled, Pressed, Selected, Highlighted, then Normal. A selected control
// under the pointer thus shows Selected, and Pressed while it is held down.
void Selectable::EvaluateState(bool instant) {
    ESelectionState s = ESelectionState::Normal;
    if (!IsInteractable()) {
        s = ESelectionState::Disabled;
    } else if (_pointerDown) {
        s = ESelectionState::Pressed;
    } else if (_hasSelection) {
        s = ESelectionState::Selected;
    } else if (_pointerInside) {
        s = ESelectionState::Highlighted;
    }
    // Until something has been shown, even Normal has to be applied, although _state already
    // starts with that value.
    if (_shown && s == _state) return;
    // Recorded before the transition, so that an override asking for the current state gets the
    // new one.
    _state = s;
    _shown = true;
    DoStateTransition(s, instant);
}

void Selectable::DoStateTransition(ESelectionState state, bool instant) {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    switch (transition) {
        case ETransition::None:
            return;
        case ETransition::ColorTint: {
            Color tint = colors.normalColor;
            switch (state) {
                case ESelectionState::Normal:
                    tint = colors.normalColor;
                    break;
                case ESelectionState::Highlighted:
                    tint = colors.highlightedColor;
                    break;
                case ESelectionState::Pressed:
                    tint = colors.pressedColor;
                    break;
                case ESelectionState::Selected:
                    tint = colors.selectedColor;
                    break;
                case ESelectionState::Disabled:
                    tint = colors.disabledColor;
                    break;
            }
            g->CrossFadeColor(tint * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
            return;
        }
        case ETransition::SpriteSwap: {
            Image* img = image();
            if (!img) return;
            // The image's own sprite is saved only while no state sprite replaces it. Going
            // Normal, Highlighted, Pressed, it is saved at the first step and kept at the second;
            // saving again there would make the highlighted sprite the one to return to.
            if (!_spriteSwapped) _restingSprite = img->sprite;
            std::shared_ptr<Sprite> shown;
            switch (state) {
                case ESelectionState::Normal:
                    break;
                case ESelectionState::Highlighted:
                    shown = spriteState.highlightedSprite;
                    break;
                case ESelectionState::Pressed:
                    shown = spriteState.pressedSprite;
                    break;
                case ESelectionState::Selected:
                    shown = spriteState.selectedSprite;
                    break;
                case ESelectionState::Disabled:
                    shown = spriteState.disabledSprite;
                    break;
            }
            // Normal, or a state with no sprite of its own, shows the saved sprite.
            img->sprite = shown ? shown : _restingSprite;
            _spriteSwapped = state != ESelectionState::Normal;
            return;
        }
    }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != EPointerButton::Left) return;
    if (IsInteractable()) {
        if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
    }
    // Recorded even when the control isn't interactable. Disabled still takes precedence, but if
    // interaction is allowed while the button is held, Pressed appears.
    _pointerDown = true;
    EvaluateState(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != EPointerButton::Left) return;
    _pointerDown = false;
    EvaluateState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    EvaluateState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    EvaluateState(false);
}

void Selectable::OnSelect(BaseEventData&) {
    _hasSelection = true;
    EvaluateState(false);
}

void Selectable::OnDeselect(BaseEventData&) {
    _hasSelection = false;
    EvaluateState(false);
}

// "interactable" is bound to the member itself. A value written that way is shown by the next
// Update, without the deselection that SetInteractable performs.
void Selectable::RegisterType(TypeRegistry& registry) {
    registry.Register<Selectable>("Selectable")
        .Base<Behaviour>()
        .Field("interactable", &Selectable::_interactable)
        .Field("transition", &Selectable::transition)
        .Field("colors", &Selectable::colors)
        .Field("spriteState", &Selectable::spriteState)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Method("SetInteractable", &Selectable::SetInteractable);
}

}  // namespace Engine
