/*
 * Connects the affiliate popup's picture and single button to the setters of PopupBase. Placing
 * the button and showing the picture are left to the shared layout helpers, and the exit action is
 * kept by the base class. Parts are looked up on each call, and a missing caption is skipped.
 */
#include "shell/popup/Affiliate.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "modules/core/CustomUIButton.h"
#include "shell/popup/PopupLayout.h"

namespace Tovix::Module::Popup {

// Places the button once at start, after the base class has set itself up.
void Affiliate::Awake() {
    PopupBase::Awake();
    ResetPadding();
}

// The picture is the popup; the button hangs on its lower edge.
void Affiliate::ResetPadding() {
    Layout::PlaceButtonOnPicture(confirmButton.Get(), confirmText.Get(), affiliateImage.Get());
}

void Affiliate::SetSprite(std::shared_ptr<Engine::Sprite> sprite) {
    Layout::ShowPicture(affiliateImage.Get(), std::move(sprite));
}

// Changes the caption only; the button is placed again by ResetPadding.
void Affiliate::SetButton1Text(const std::string& contents) {
    if (Engine::Text* text = confirmText.Get()) text->text = contents;
}

void Affiliate::AddListenerButton1(PopupAction endCallback) {
    Layout::AddCompletion(confirmButton.Get(), this, std::move(endCallback));
}

void Affiliate::SetExitButton(PopupAction endCallback) { AddExitAction(std::move(endCallback)); }

void Affiliate::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<Affiliate>("Affiliate")
        .Base<PopupBase>()
        .Field("affiliateImage", &Affiliate::affiliateImage)
        .Field("confirmText", &Affiliate::confirmText)
        .Field("confirmButton", &Affiliate::confirmButton);
}

}  // namespace Tovix::Module::Popup
