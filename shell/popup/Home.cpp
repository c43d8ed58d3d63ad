/*
 * Shows a confirmation popup with a picture, a title and a subtitle stacked above one button. As
 * the setters only change the parts, ResetPadding has to follow them for the background and the
 * positions to fit the new content. Awake runs it once for what the template holds.
 */
#include "shell/popup/Home.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "modules/core/CustomUIButton.h"
#include "shell/popup/PopupLayout.h"

namespace Tovix::Module::Popup {

void Home::Awake() {
    PopupBase::Awake();
    ResetPadding();
}

// With a title 40 high, a subtitle 30, a picture 120, a button 80 and the default gap of 16, the
// height is 30 + 40 + 120 + 204 + 16 + 80 = 490. The title sits at -229 and the subtitle at -229 -
// 40 - 16 = -285. Both texts are fitted first, because these sums need their final sizes.
void Home::ResetPadding() {
    const Engine::Vector2 title = Layout::FitText(titleText.Get());
    const Engine::Vector2 subTitle = Layout::FitText(subTitleText.Get());
    const float imageHeight = Layout::Size(titleImage.Get()).y;
    const float buttonHeight = Layout::Size(confirmButton.Get()).y;
    const float height = subTitle.y + title.y + imageHeight + 204.0f + textInterval + buttonHeight;
    Layout::SetSize(backgroundImage.Get(), Engine::Vector2(title.x + 260.0f, height));
    Layout::SetY(titleImage.Get(), -67.0f);
    const float titleY = -109.0f - imageHeight;
    Layout::SetY(titleText.Get(), titleY);
    Layout::SetY(subTitleText.Get(), titleY - title.y - textInterval);
    // Comes last, as the button is placed from the finished height.
    Layout::PlaceButton(confirmButton.Get(), confirmText.Get(), height);
}

void Home::SetTitleText(const std::string& contents) {
    if (Engine::Text* text = titleText.Get()) text->text = contents;
}

void Home::SetSubTitleText(const std::string& contents) {
    if (Engine::Text* text = subTitleText.Get()) text->text = contents;
}

void Home::SetSprite(std::shared_ptr<Engine::Sprite> sprite) {
    if (Engine::Image* image = titleImage.Get()) {
        image->sprite = std::move(sprite);
        // Resizes the picture to the sprite, which changes the height the layout is built on.
        image->SetNativeSize();
    }
}

void Home::SetButton1Text(const std::string& contents) {
    if (Engine::Text* text = confirmText.Get()) text->text = contents;
}

void Home::AddListenerButton1(PopupAction endCallback) {
    Layout::AddCompletion(confirmButton.Get(), this, std::move(endCallback));
}

void Home::SetExitButton(PopupAction endCallback) { AddExitAction(std::move(endCallback)); }

// textInterval is registered next to the parts, so the gap can be set per template and 16 is just
// the default.
void Home::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<Home>("Home")
        .Base<PopupBase>()
        .Field("backgroundImage", &Home::backgroundImage)
        .Field("titleImage", &Home::titleImage)
        .Field("titleText", &Home::titleText)
        .Field("subTitleText", &Home::subTitleText)
        .Field("confirmText", &Home::confirmText)
        .Field("confirmButton", &Home::confirmButton)
        .Field("textInterval", &Home::textInterval);
}

}  // namespace Tovix::Module::Popup
