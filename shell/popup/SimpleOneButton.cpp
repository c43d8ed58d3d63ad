/*
 * Shows a title over a single button and sizes the background to fit them. ResetPadding measures
 * the title first, derives the height from it and then places the button by that height, so its
 * steps depend on their order. The text setters only write the string; the layout changes when
 * ResetPadding runs again.
 */
#include "shell/popup/SimpleOneButton.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "modules/core/CustomUIButton.h"
#include "shell/popup/PopupLayout.h"

namespace Tovix::Module::Popup::Scripts::Types {

void SimpleOneButton::Awake() {
    PopupBase::Awake();
    ResetPadding();
}

void SimpleOneButton::ResetPadding() {
    const Engine::Vector2 title = Layout::FitText(titleText.Get());
    const float buttonHeight = Layout::Size(confirmButton.Get()).y;
    // A title 40 high over a button 100 high gives 302; the same value sizes the background and
    // places the button, so both have to use it.
    const float height = title.y + buttonHeight + 162.0f;
    Layout::SetSize(backgroundImage.Get(), Engine::Vector2(title.x + 260.0f, height));
    Layout::SetY(titleText.Get(), -67.0f);
    Layout::PlaceButton(confirmButton.Get(), confirmText.Get(), height);
}

void SimpleOneButton::SetTitleText(const std::string& contents) {
    // A longer title set after Awake keeps the old background size until the next ResetPadding.
    if (Engine::Text* text = titleText.Get()) text->text = contents;
}

void SimpleOneButton::SetButton1Text(const std::string& contents) {
    if (Engine::Text* text = confirmText.Get()) text->text = contents;
}

void SimpleOneButton::AddListenerButton1(PopupAction endCallback) {
    Layout::AddCompletion(confirmButton.Get(), this, std::move(endCallback));
}

void SimpleOneButton::SetExitButton(PopupAction endCallback) { AddExitAction(std::move(endCallback)); }

void SimpleOneButton::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<SimpleOneButton>("SimpleOneButton")
        .Base<PopupBase>()
        .Field("backgroundImage", &SimpleOneButton::backgroundImage)
        .Field("titleText", &SimpleOneButton::titleText)
        .Field("confirmText", &SimpleOneButton::confirmText)
        .Field("confirmButton", &SimpleOneButton::confirmButton);
}

}  // namespace Tovix::Module::Popup::Scripts::Types
