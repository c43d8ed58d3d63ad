/*
 * Keeps an on/off state, its mark and its group in step. Clicks and calls from code both end in
 * Set, which asks the group whether the change is allowed, stores it, has the group turn the
 * others off, then updates the mark and raises the event if asked to. A toggle is registered with
 * its group only while active and enabled.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ToggleGroup.h"

namespace Engine {

void Toggle::SetGroup(ToggleGroup* group) {
    if (_group.Get() == group) return;
    if (ToggleGroup* old = _group.Get()) old->Unregister(this);
    _group = group;
    // A disabled toggle only remembers its group here; OnEnable registers it later.
    if (group && isActiveAndEnabled()) {
        group->Register(this);
        // A toggle that joins while on wins: the members already on go off, without events.
        if (_isOn) group->NotifyToggleOn(this, false);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = _group.Get()) {
        g->Register(this);
        // Comes after Register so that this toggle counts when the group looks for one that is on.
        g->EnsureValidState();
    }
    ShowMark(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = _group.Get()) g->Unregister(this);
    Selectable::OnDisable();
}

void Toggle::Start() { ShowMark(true); }

void Toggle::Set(bool value, bool notify) {
    if (_isOn == value) return;
    ToggleGroup* g = _group.Get();
    // The last toggle on in a group that must keep one on stays on.
    if (g && g->isActiveAndEnabled() && !value && !g->allowSwitchOff && !g->AnyOtherOn(this)) return;
    // Stored before the group is told. The others are then turned off through this same method,
    // and its guard above lets them go only because it finds this one on.
    _isOn = value;
    if (g && g->isActiveAndEnabled() && value) g->NotifyToggleOn(this, notify);
    ShowMark(!notify || toggleTransition == EToggleTransition::None);
    if (notify) onValueChanged.Invoke(value);
}

void Toggle::ShowMark(bool instant) {
    Graphic* mark = graphic.Get();
    if (!mark) return;
    // A change made by the player fades over 0.1; silent changes jump straight to the end value.
    mark->CrossFadeAlpha(_isOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != EPointerButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    Set(!_isOn, true);
}

void Toggle::RegisterType(TypeRegistry& registry) {
    registry.Register<Toggle>("Toggle")
        .Base<Selectable>()
        .Field("isOn", &Toggle::_isOn)
        .Field("toggleTransition", &Toggle::toggleTransition)
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::_group)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn);
}

}  // namespace Engine
