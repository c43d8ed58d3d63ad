/*
 * Makes the start scenes' components known to the engine, so that scene data can fill their
 * fields, and ties a failed connectivity probe to a popup that ends the app. Registration first
 * adds a codec for each engine or popup type that the scenes' Ref fields point to, then lets each
 * component register itself. Installing is a separate call, which only hands over the failure
 * hook; the popup is built later, when the probe fails.
 */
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
// Takes its texts from the default strings by key. The creator can return null, so the close
// button is hidden only on a real popup; without that step the player could dismiss the error and
// stay on a stalled splash.
void ShowInternetError() {
    auto* texts = Localize::LocalizeResourceManager::Instance();
    Popup::PopupBase* popup = Popup::PopupManager::Instance()->Extension()->CreateInternetExceptionOrNull(
        texts->GetDefaultStringByKey("internet_error"), texts->GetDefaultStringByKey("confirm"),
        Popup::PopupAction::Unowned([](Popup::PopupBase*) { Engine::Application::Quit(); }), -1, false);
    if (popup) popup->SetActiveExitButton(false);
}
}  // namespace

void RegisterStartScenesTypes(Engine::TypeRegistry& registry) {
    Engine::ValueCodecs::AddRef<Engine::SpriteRenderer>();
    Engine::ValueCodecs::AddRef<Engine::Slider>();
    Engine::ValueCodecs::AddRef<Engine::Image>();
    Engine::ValueCodecs::AddRef<Engine::Toggle>();
    Engine::ValueCodecs::AddRef<Engine::Button>();
    Engine::ValueCodecs::AddRef<Engine::Text>();
    Engine::ValueCodecs::AddRef<Engine::CanvasGroup>();
    Engine::ValueCodecs::AddRef<Engine::RectTransform>();
    Engine::ValueCodecs::AddRef<PrivacyPolicyPopup>();
    LogoScene::RegisterType(registry);
    SplashScene::RegisterType(registry);
    PrivacyPolicyPopup::RegisterType(registry);
    PrivacyPolicyScene::RegisterType(registry);
}

// The hook is a free function with no owner, so it needs no object to stay alive. Passing an empty
// hook removes it again.
void InstallStartScenes() { CheckInternetConnect::SetFailureHook(Engine::Action<>::Unowned(&ShowInternetError)); }

}  // namespace Tovix::Module::CommonScene
