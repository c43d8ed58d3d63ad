/*
 * Connects the promotion popup's parts to the setters of PopupBase. Texts and picture go straight
 * into the template's components, the confirm button's action goes through the shared layout
 * helpers, and the exit action is handed to the base class. The text setters don't lay the popup
 * out again; that happens in Awake and on a call to ResetPadding.
 */
#include "shell/popup/Advertisement.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "modules/core/CustomUIButton.h"
#include "shell/popup/PopupLayout.h"

namespace Tovix::Module::Popup {

// The base class sets itself up first, then the button is placed for the picture and text the
// template came with.
void Advertisement::Awake() {
    PopupBase::Awake();
    ResetPadding();
}

// The picture is the popup; the button hangs on its lower edge.
void Advertisement::ResetPadding() {
    Layout::PlaceButtonOnPicture(confirmButton.Get(), confirmText.Get(), advertisementImage.Get());
}

void Advertisement::SetSprite(std::shared_ptr<Engine::Sprite> sprite) {
    Layout::ShowPicture(advertisementImage.Get(), std::move(sprite));
}

void Advertisement::SetButton1Text(const std::string& contents) {
    if (Engine::Text* text = confirmText.Get()) text->text = contents;
}

// The popup passes itself along, since the action is registered for this popup as well as for the
// button.
void Advertisement::AddListenerButton1(PopupAction endCallback) {
    Layout::AddCompletion(confirmButton.Get(), this, std::move(endCallback));
}

void Advertisement::SetExitButton(PopupAction endCallback) { AddExitAction(std::move(endCallback)); }

// A template without a title is accepted, and the call then does nothing.
void Advertisement::SetPopUpTitle(const std::string& contents) {
    if (Engine::Text* text = titleText.Get()) text->text = contents;
}

void Advertisement::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<Advertisement>("Advertisement")
        .Base<PopupBase>()
        .Field("advertisementImage", &Advertisement::advertisementImage)
        .Field("confirmText", &Advertisement::confirmText)
        .Field("titleText", &Advertisement::titleText)
        .Field("confirmButton", &Advertisement::confirmButton);
}

}  // namespace Tovix::Module::Popup
