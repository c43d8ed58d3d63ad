#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {

class Toggle;
class TypeRegistry;

// Toggles of which at most one is on (exactly one, unless `allowSwitchOff`).
class ToggleGroup final : public Behaviour {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    // Turns every toggle off (from code: no events), even when switching off is not allowed.
    void SetAllTogglesOff();
    // With switching off not allowed and none on, the first toggle goes on; with several on, only
    // the first stays on. Silent.
    void EnsureValidState();

    void OnEnable() override;

    static void RegisterType(TypeRegistry& registry);

private:
    friend class Toggle;
    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    // `toggle` went on: the others go off, announced when the player caused it.
    void NotifyToggleOn(Toggle* toggle, bool notify);
    bool AnyOtherOn(const Toggle* toggle) const;
    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace Engine
