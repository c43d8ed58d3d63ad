/*
 * Lets the player pick one picture and tells listeners its index. A tap and a preselection through
 * Check both end in OnClickImageButton, which moves the marks and then fires onClickButton. The
 * buttons are connected in Start, but Check doesn't need them and works before that.
 */
#include "shell/popup/Image4Button.h"

#include "engine/assets/ValueCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Tovix::Module::Popup {

void Image4Button::Start() {
    PopupBase::Start();
    // Each handler holds its own copy of i, so the order of imageButtons decides the index
    // listeners get.
    for (int i = 0; i < static_cast<int>(imageButtons.size()); ++i)
        if (Engine::Button* button = imageButtons[i].button.Get())
            button->onClick.AddListener(Engine::Action<>(this, [this, i] { OnClickImageButton(i); }));
}

void Image4Button::SetExitButton(PopupAction endCallback) { AddExitAction(std::move(endCallback)); }

void Image4Button::OnClickImageButton(int index) {
    // Goes through the whole list so that the previous pick loses its dim and tick. An index
    // outside the list, such as -1, clears the marks and is still announced.
    for (int i = 0; i < static_cast<int>(imageButtons.size()); ++i) {
        const bool picked = i == index;
        if (Engine::Image* dim = imageButtons[i].dim.Get()) dim->gameObject()->SetActive(picked);
        if (Engine::Image* check = imageButtons[i].check.Get()) check->gameObject()->SetActive(picked);
    }
    onClickButton.Invoke(index);
}

void Image4Button::RegisterType(Engine::TypeRegistry& registry) {
    // The codecs are shared by the program, so a repeated call must not add them twice.
    if (!Engine::ValueCodecs::Find<ImageButton>()) {
        Engine::ValueCodecs::AddRecord<ImageButton>("ImageButton")
            .Field("button", &ImageButton::button)
            .Field("dim", &ImageButton::dim)
            .Field("check", &ImageButton::check);
        Engine::ValueCodecs::AddVectorOf<ImageButton>();
    }
    registry.Register<Image4Button>("Image4Button")
        .Base<PopupBase>()
        .Field("imageButtons", &Image4Button::imageButtons);
}

}  // namespace Tovix::Module::Popup
