#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventHandlers.h"

namespace Engine {

class Graphic;
class Image;
class TypeRegistry;

enum class ESelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class ETransition { None, ColorTint, SpriteSwap };

// The tints of a control's states, multiplied into its target graphic.
struct ColorBlock {
    Color normalColor = Color::white;
    Color highlightedColor = Color::FromBytes(245, 245, 245);
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color selectedColor = Color::FromBytes(245, 245, 245);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> disabledSprite;
};

// Base of the controls: an interactable switch (also switched off by a canvas group above), a
// state (normal, highlighted under the pointer, pressed, selected, disabled) and the look of
// that state on the target graphic.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    ETransition transition = ETransition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    Ref<Graphic> targetGraphic;

    bool interactable() const { return _interactable; }
    void SetInteractable(bool value);
    // Its own switch and every canvas group above it allow interaction.
    bool IsInteractable() const;
    ESelectionState currentSelectionState() const { return _state; }
    // The target graphic when it is an image.
    Image* image() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    static void RegisterType(TypeRegistry& registry);

protected:
    bool isPointerInside() const { return _pointerInside; }
    bool isPointerDown() const { return _pointerDown; }
    // Shows a state; controls with more to show (a toggle's mark) extend it.
    virtual void DoStateTransition(ESelectionState state, bool instant);
    void EvaluateState(bool instant);

private:
    bool _interactable = true;
    bool _pointerInside = false;
    bool _pointerDown = false;
    bool _hasSelection = false;
    ESelectionState _state = ESelectionState::Normal;
    bool _shown = false;
    std::shared_ptr<Sprite> _restingSprite;
    bool _spriteSwapped = false;
};

}  // namespace Engine
