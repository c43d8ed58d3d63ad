#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class TypeRegistry;
}

namespace Tovix::Module::Core {

class CustomUIButton;

// Put beside a CustomUIButton: the phone's back key (Escape) completes that button while it is the
// most recently enabled one, so back closes the top popup and then the one beneath.
class BackKey : public Engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The buttons of enabled back keys, oldest first; the last one hears the key.
    static const std::vector<Engine::Ref<CustomUIButton>>& backKeys() { return _backKeys; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    static void EnsureResetRegistered();

    Engine::Ref<CustomUIButton> _backButton;

    static inline std::vector<Engine::Ref<CustomUIButton>> _backKeys;
    // One key release completes one button, even when that completion hands the key on to a
    // button whose own step comes later in the same frame.
    static inline int _handledFrame = -1;
};

}  // namespace Tovix::Module::Core
