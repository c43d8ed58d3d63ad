#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class GameObject;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Core {

class CustomUIButton;

// The back key's sample: panels opened by their buttons and closed by their own close buttons,
// which carry the back key, so the phone's back key closes the panel in front first.
class BackKeySampleScene : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::GameObject>> testPopups;
    std::vector<Engine::Ref<CustomUIButton>> popupCloseBtns;
    std::vector<Engine::Ref<Engine::Button>> popupOpenBtns;

    void Awake() override;
    void OpenTestPopup(int idx);
    void CloseTestPopup(int idx);

    static void RegisterType(Engine::TypeRegistry& registry);
};

}  // namespace Tovix::Module::Core
