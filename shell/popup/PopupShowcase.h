#pragma once

#include "engine/core/Behaviour.h"

namespace Engine {
class TypeRegistry;
}

namespace Tovix::Module::Popup {

// The popup sample scene: opens every ready-made popup in turn. Each popup's own button (or its
// exit button) closes it and opens the next; a toast names each one.
class PopupShowcase : public Engine::Behaviour {
public:
    void Start() override;
    // Opens the popup of this step (0 to STEP_COUNT - 1, wrapping).
    void Show(int step);
    int step() const { return _step; }

    static constexpr int STEP_COUNT = 13;
    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void Next();
    int _step = 0;
};

}  // namespace Tovix::Module::Popup
