/*
 * Holds the member toggles and keeps at most one of them on. A toggle going on calls
 * NotifyToggleOn, which switches the others off through Toggle::Set; Set in turn asks AnyOtherOn
 * before it lets one go off. Members are kept as Refs that can become null, so the loops test them
 * or sweep them out first.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Toggle.h"

namespace Engine {

void ToggleGroup::Register(Toggle* toggle) {
    for (const Ref<Toggle>& t : _toggles)
        if (t.Get() == toggle) return;
    _toggles.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    // Also sweeps out references whose toggle is gone.
    std::erase_if(_toggles, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::OnEnable() { EnsureValidState(); }

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // A copy: a listener may move toggles between groups.
    const std::vector<Ref<Toggle>> toggles = _toggles;
    for (const Ref<Toggle>& ref : toggles) {
        Toggle* t = ref.Get();
        if (!t || t == toggle || !t->isOn()) continue;
        // `toggle` is already marked on at this point, so Set's guard for the last one on does not
        // refuse.
        t->Set(false, notify);
    }
}

bool ToggleGroup::AnyOtherOn(const Toggle* toggle) const {
    return std::any_of(_toggles.begin(), _toggles.end(),
                       [toggle](const Ref<Toggle>& t) { return t && t.Get() != toggle && t->isOn(); });
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(_toggles.begin(), _toggles.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : _toggles)
        if (t && t->isOn()) out.push_back(t.Get());
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool allowed = allowSwitchOff;
    // Set refuses to turn off the last toggle while this is false, so it is raised for the loop
    // and then put back.
    allowSwitchOff = true;
    const std::vector<Ref<Toggle>> toggles = _toggles;
    for (const Ref<Toggle>& t : toggles)
        if (t) t->Set(false, false);
    allowSwitchOff = allowed;
}

// Goes in order of registration: with A off and B and C on, B stays on and C goes off. B being on
// is what lets Set accept C's change.
void ToggleGroup::EnsureValidState() {
    std::erase_if(_toggles, [](const Ref<Toggle>& t) { return !t; });
    Toggle* firstOn = nullptr;
    for (const Ref<Toggle>& t : _toggles) {
        if (!t->isOn()) continue;
        if (!firstOn) {
            firstOn = t.Get();
        } else {
            t->Set(false, false);
        }
    }
    // An empty group has nothing to turn on and is left as it is.
    if (!firstOn && !allowSwitchOff && !_toggles.empty()) _toggles.front()->Set(true, false);
}

void ToggleGroup::RegisterType(TypeRegistry& registry) {
    registry.Register<ToggleGroup>("ToggleGroup")
        .Base<Behaviour>()
        .Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

}  // namespace Engine
