/*
 * Shows an error popup whose background is sized to its content. The setters only change the
 * parts, while ResetPadding measures them and places everything from the top down. It therefore
 * has to run after the title, the picture and the button caption are set, and this class doesn't
 * call it by itself.
 */
#include "shell/popup/Exception.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "modules/core/CustomUIButton.h"
#include "shell/popup/PopupLayout.h"

namespace Tovix::Module::Popup {

// With a title of 300 by 40, a picture 120 high and a button 80 high, the background becomes 560
// by 40 + 120 + 204 + 80 = 444. The picture starts 67 below the top and the title 109 + 120 = 229
// below it, which leaves 42 between them. The 204 is that 109 plus 95 for the space around the
// button.
void Exception::ResetPadding() {
    const Engine::Vector2 title = Layout::FitText(titleText.Get());
    const float imageHeight = Layout::Size(titleImage.Get()).y;
    const float buttonHeight = Layout::Size(confirmButton.Get()).y;
    const float height = title.y + imageHeight + 204.0f + buttonHeight;
    Layout::SetSize(backgroundImage.Get(), Engine::Vector2(title.x + 260.0f, height));
    Layout::SetY(titleImage.Get(), -67.0f);
    Layout::SetY(titleText.Get(), -109.0f - imageHeight);
    Layout::PlaceButton(confirmButton.Get(), confirmText.Get(), height);
}

void Exception::SetTitleText(const std::string& contents) {
    if (Engine::Text* text = titleText.Get()) text->text = contents;
}

void Exception::SetSprite(std::shared_ptr<Engine::Sprite> sprite) {
    if (Engine::Image* image = titleImage.Get()) {
        image->sprite = std::move(sprite);
        // The picture takes its sprite's own size, so the height ResetPadding reads changes with
        // it.
        image->SetNativeSize();
    }
}

void Exception::SetButton1Text(const std::string& contents) {
    if (Engine::Text* text = confirmText.Get()) text->text = contents;
}

void Exception::AddListenerButton1(PopupAction endCallback) {
    Layout::AddCompletion(confirmButton.Get(), this, std::move(endCallback));
}

void Exception::SetExitButton(PopupAction endCallback) { AddExitAction(std::move(endCallback)); }

void Exception::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<Exception>("Exception")
        .Base<PopupBase>()
        .Field("backgroundImage", &Exception::backgroundImage)
        .Field("titleImage", &Exception::titleImage)
        .Field("titleText", &Exception::titleText)
        .Field("confirmText", &Exception::confirmText)
        .Field("confirmButton", &Exception::confirmButton);
}

}  // namespace Tovix::Module::Popup
