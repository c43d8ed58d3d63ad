#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class AsyncOperation;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::CommonScene {

class PrivacyPolicyPopup;

// Asks once per installation for agreement to the terms and the privacy policy. The next scene
// loads in the background meanwhile and is let in on confirmation.
class PrivacyPolicyScene : public Engine::Behaviour {
public:
    // The stored setting of the consent: 1 once agreed.
    static constexpr const char* Id = "privacy_policy_scene_player_prefabs_id";

    Engine::Ref<PrivacyPolicyPopup> popup;
    std::string nextScene;

    void Start() override;
    void OnButtonConfirm();

    bool isLoading() const { return _asyncOperation != nullptr; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    std::shared_ptr<Engine::AsyncOperation> _asyncOperation;
};

}  // namespace Tovix::Module::CommonScene
