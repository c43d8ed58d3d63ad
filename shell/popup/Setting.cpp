/*
 * Fills and sizes a popup with two buttons that callers reach through numbered slots: slot 2 is
 * the like button and slot 3 the privacy button. The setters write straight into the widgets and
 * skip a null reference, so a missing widget costs only its own content. Awake sizes the
 * background once, and ResetPadding can be called again when the button area changes.
 */
#include "shell/popup/Setting.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modules/core/CustomUIButton.h"
#include "shell/popup/PopupLayout.h"

namespace Tovix::Module::Popup::Scripts::Types {

void Setting::Awake() {
    PopupBase::Awake();
    ResetPadding();
}

void Setting::ResetPadding() {
    const Engine::Vector2 buttons = Layout::Size(buttonsRectTr.Get());
    // Adds 92 to the width and 192 to the height of the button area: 400 by 300 becomes 492 by
    // 492.
    Layout::SetSize(backgroundImage.Get(), Engine::Vector2(buttons.x + 46.0f + 46.0f, buttons.y + 104.0f + 88.0f));
}

void Setting::SetButton2Text(const std::string& contents) {
    if (Engine::Text* text = likeText.Get()) text->text = contents;
}

void Setting::SetButton3Text(const std::string& contents) {
    if (Engine::Text* text = privacyText.Get()) text->text = contents;
}

void Setting::AddListenerButton2(PopupAction endCallback) {
    Layout::AddCompletion(likeButton.Get(), this, std::move(endCallback));
}

void Setting::AddListenerButton3(PopupAction endCallback) {
    Layout::AddCompletion(privacyButton.Get(), this, std::move(endCallback));
}

void Setting::SetExitButton(PopupAction endCallback) { AddExitAction(std::move(endCallback)); }

void Setting::SetLikeSprite(std::shared_ptr<Engine::Sprite> sprite) {
    // The sprite is moved out only when the image exists; otherwise it is dropped with the
    // parameter.
    if (Engine::Image* image = likeImage.Get()) image->sprite = std::move(sprite);
}

void Setting::SetPriavcySprite(std::shared_ptr<Engine::Sprite> sprite) {
    if (Engine::Image* image = privacyImage.Get()) image->sprite = std::move(sprite);
}

void Setting::RegisterType(Engine::TypeRegistry& registry) {
    // A new widget member needs its own Field line here to be registered with the type.
    registry.Register<Setting>("Setting")
        .Base<PopupBase>()
        .Field("backgroundImage", &Setting::backgroundImage)
        .Field("likeImage", &Setting::likeImage)
        .Field("privacyImage", &Setting::privacyImage)
        .Field("likeText", &Setting::likeText)
        .Field("privacyText", &Setting::privacyText)
        .Field("likeButton", &Setting::likeButton)
        .Field("privacyButton", &Setting::privacyButton)
        .Field("buttonsRectTr", &Setting::buttonsRectTr);
}

}  // namespace Tovix::Module::Popup::Scripts::Types
