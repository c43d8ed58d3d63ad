/*
 * Declares a popup whose one button is slot 1 of the base class interface, so callers can fill it
 * through a PopupBase pointer.
 */
#pragma once

#include "engine/core/Ref.h"
#include "shell/popup/PopupBase.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Tovix::Module::Popup::Scripts::Types {

// A message with one button: notices, forced updates, the app's exit question.
class SimpleOneButton : public PopupBase {
public:
    Engine::Ref<Engine::Image> backgroundImage;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Text> confirmText;
    // ResetPadding reads this button's height for the background and then places it, with
    // confirmText passed along to the same call.
    Engine::Ref<Core::CustomUIButton> confirmButton;

    void Awake() override;
    void ResetPadding() override;
    void SetTitleText(const std::string& contents) override;
    void SetButton1Text(const std::string& contents) override;
    void AddListenerButton1(PopupAction endCallback) override;
    void SetExitButton(PopupAction endCallback) override;

    static void RegisterType(Engine::TypeRegistry& registry);
};

}  // namespace Tovix::Module::Popup::Scripts::Types
