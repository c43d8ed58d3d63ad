#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class ToggleGroup;

enum class EToggleTransition { None, Fade };

// An on/off control. A click flips it and raises `onValueChanged`; setting it from code changes
// it silently. In a group, turning one on turns the others off, and the last one on stays on
// unless the group allows all off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    EToggleTransition toggleTransition = EToggleTransition::Fade;
    // The mark shown while on.
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    // From code: no event.
    void SetIsOn(bool value) { Set(value, false); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnPointerClick(PointerEventData& eventData) override;

    static void RegisterType(TypeRegistry& registry);

private:
    friend class ToggleGroup;
    // `notify`: the change came from the player and is announced.
    void Set(bool value, bool notify);
    void ShowMark(bool instant);

    bool _isOn = false;
    Ref<ToggleGroup> _group;
};

}  // namespace Engine
