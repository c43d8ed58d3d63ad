#include "shell/scenes/StartScenesTypes.h"

#include "engine/assets/ValueCodecs.h"
#include "engine/core/Action.h"
#include "engine/core/Application.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "modules/localize/LocalizeResourceManager.h"
#include "shell/popup/PopupBase.h"
#include "shell/popup/PopupExtension.h"
#include "shell/popup/PopupManager.h"
#include "shell/scenes/LogoScene.h"
#include "shell/scenes/PrivacyPolicyPopup.h"
#include "shell/scenes/PrivacyPolicyScene.h"
#include "shell/scenes/SplashScene.h"
#include "shell/utilities/CheckInternetConnect.h"

namespace Tovix::Module::CommonScene {

namespace {
template <class T>
void EnsureRefCodec() {
    if (!Engine::ValueCodecs::Find<Engine::Ref<T>>()) Engine::ValueCodecs::AddRef<T>();
}

void ShowInternetError() {
    auto* texts = Localize::LocalizeResourceManager::Instance();
    Popup::PopupBase* popup = Popup::PopupManager::Instance()->Extension()->CreateInternetExceptionOrNull(
        texts->GetDefaultStringByKey("internet_error"), texts->GetDefaultStringByKey("confirm"),
        Popup::PopupAction::Unowned([](Popup::PopupBase*) { Engine::Application::Quit(); }), -1, false);
    if (popup) popup->SetActiveExitButton(false);
}
}  // namespace

void RegisterStartScenesTypes(Engine::TypeRegistry& registry) {
    EnsureRefCodec<Engine::SpriteRenderer>();
    EnsureRefCodec<Engine::Slider>();
    EnsureRefCodec<Engine::Image>();
    EnsureRefCodec<Engine::Toggle>();
    EnsureRefCodec<Engine::Button>();
    EnsureRefCodec<Engine::Text>();
    EnsureRefCodec<Engine::CanvasGroup>();
    EnsureRefCodec<Engine::RectTransform>();
    EnsureRefCodec<PrivacyPolicyPopup>();
    LogoScene::RegisterType(registry);
    SplashScene::RegisterType(registry);
    PrivacyPolicyPopup::RegisterType(registry);
    PrivacyPolicyScene::RegisterType(registry);
}

void InstallStartScenes() { CheckInternetConnect::SetFailureHook(Engine::Action<>::Unowned(&ShowInternetError)); }

}  // namespace Tovix::Module::CommonScene
