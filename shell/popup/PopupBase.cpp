/*
 * Gives popups their shared behaviour: fonts for the current language, the closing exit button, a
 * layout refresh on each update and default setters that only warn. Awake runs first and settles
 * the fonts; Start then hooks up closing, after the creator has had its chance to add exit
 * actions. A kind overrides the setters it can serve and inherits the warning for the others.
 */
#include "shell/popup/PopupBase.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "modules/core/CustomUIButton.h"
#include "modules/localize/LocalizeResourceManager.h"
#include "shell/popup/PopupManager.h"

namespace Tovix::Module::Popup {

void PopupBase::Awake() {
    auto* localize = Localize::LocalizeResourceManager::Instance();
    if (!localize->GetTextFontChange()) return;
    for (Engine::Text* text : gameObject()->GetComponentsInChildren<Engine::Text>(true)) {
        // An empty result leaves the text's present font as it is.
        if (std::optional<std::string> font = localize->SetTextFont(text->font)) text->font = *font;
    }
}

void PopupBase::Start() {
    Engine::Debug::Log(gameObject()->name());
    // Read once, here: changing isAutoDestroy after Start neither adds nor removes the closing
    // listener.
    if (!isAutoDestroy) return;
    if (Core::CustomUIButton* exit = exitButton.Get())
        exit->onComplete.AddListener(Engine::Action<>(this, [] { PopupManager::Instance()->DestroyPopup(); }));
}

// Runs on every update while the flag is set, so an override of ResetPadding() should be cheap and
// give the same result when repeated.
void PopupBase::Update() {
    if (isUpdateRefresh) ResetPadding();
}

void PopupBase::Unsupported(const char* format) const {
    Engine::Debug::LogWarning(Engine::Format(format, gameObject()->name()));
}

// {0} in these messages becomes the name of the popup's game object.
void PopupBase::SetTitleText(const std::string&) { Unsupported("{0} 은 TitleText를 지정할 수 없습니다."); }
void PopupBase::SetSubTitleText(const std::string&) { Unsupported("{0} 은 SubTitleText를 지정할 수 없습니다."); }
void PopupBase::SetSprite(std::shared_ptr<Engine::Sprite>) { Unsupported("{0} 은 Sprite를 지정할 수 없습니다."); }
void PopupBase::AddListenerButton1(PopupAction) { Unsupported("{0} 은 Button1 Callback을를 지정할 수 없습니다."); }
void PopupBase::AddListenerButton2(PopupAction) { Unsupported("{0} 은 Button2 Callback을를 지정할 수 없습니다."); }
void PopupBase::AddListenerButton3(PopupAction) { Unsupported("{0} 은 Button3 Callback을를 지정할 수 없습니다."); }
void PopupBase::SetButton1Text(const std::string&) { Unsupported("{0} 은 Button1Text를 지정할 수 없습니다."); }
void PopupBase::SetButton2Text(const std::string&) { Unsupported("{0} 은 Button2Text를 지정할 수 없습니다."); }
void PopupBase::SetButton3Text(const std::string&) { Unsupported("{0} 은 Button3Text를 지정할 수 없습니다."); }
void PopupBase::SetExitButton(PopupAction) { Unsupported("{0} 은 SetExitButton 지정할 수 없습니다."); }

// Without an exit button the action is dropped, with no warning.
void PopupBase::AddExitAction(PopupAction endCallback) {
    if (Core::CustomUIButton* exit = exitButton.Get())
        exit->onComplete.AddListener(Engine::Action<>(this, [this, endCallback] { endCallback(this); }));
}

void PopupBase::SetActiveExitButton(bool active) {
    if (Core::CustomUIButton* exit = exitButton.Get()) exit->gameObject()->SetActive(active);
}

// Turns off only the button's image; SetActiveExitButton(false) switches off the whole object
// instead.
void PopupBase::HideExitButton() {
    if (Core::CustomUIButton* exit = exitButton.Get())
        if (auto* image = exit->GetComponent<Engine::Image>()) image->SetEnabled(false);
}

void PopupBase::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<PopupBase>("PopupBase")
        .Base<Engine::Behaviour>()
        .Field("trackNumber", &PopupBase::trackNumber)
        .Field("canRewind", &PopupBase::canRewind)
        .Field("isAutoDestroy", &PopupBase::isAutoDestroy)
        .Field("isUpdateRefresh", &PopupBase::isUpdateRefresh)
        .Field("exitButton", &PopupBase::exitButton);
}

}  // namespace Tovix::Module::Popup
