/*
 * Shows the consent form while the next scene loads behind it. Start passes the addresses from the
 * stored start-up reply to the form and begins the load with activation held back; OnButtonConfirm
 * records the consent and releases it.
 */
#include "shell/scenes/PrivacyPolicyScene.h"

#include "engine/core/Action.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "shell/scenes/PrivacyPolicyPopup.h"
#include "shell/server/InitResponse.h"
#include "shell/server/ServerManager.h"

namespace Tovix::Module::CommonScene {

void PrivacyPolicyScene::Start() {
    // Both stay empty when there is no reply or it has no data; the form opens all the same.
    std::string serviceUrl;
    std::string privacyUrl;
    const auto& reply = Server::ServerManager::Instance()->initResponse();
    if (reply && reply->data) {
        serviceUrl = reply->data->service_url;
        privacyUrl = reply->data->privacy_url;
    }
    if (PrivacyPolicyPopup* form = popup.Get())
        form->Open(serviceUrl, privacyUrl, Engine::Action<>(this, &PrivacyPolicyScene::OnButtonConfirm));

    _asyncOperation = Engine::SceneManager::LoadSceneAsync(nextScene);
    // Without this the next scene could take over before the player has agreed.
    if (_asyncOperation) _asyncOperation->allowSceneActivation = false;
}

void PrivacyPolicyScene::OnButtonConfirm() {
    if (!_asyncOperation) return;
    Engine::PlayerPrefs::SetInt(Id, 1);
    _asyncOperation->allowSceneActivation = true;
    // Dropping the handle makes isLoading false and turns a second confirmation into a no-op at
    // the check above.
    _asyncOperation.reset();
}

void PrivacyPolicyScene::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<PrivacyPolicyScene>("PrivacyPolicyScene")
        .Base<Engine::Behaviour>()
        .Field("popup", &PrivacyPolicyScene::popup)
        .Field("nextScene", &PrivacyPolicyScene::nextScene)
        .Method("OnButtonConfirm", &PrivacyPolicyScene::OnButtonConfirm);
}

}  // namespace Tovix::Module::CommonScene
