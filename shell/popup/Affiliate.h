/*
 * Declares a popup that answers only the PopupBase setters it has parts for: the picture, one
 * button with its caption, and the exit action.
 */
#pragma once

#include "engine/core/Ref.h"
#include "shell/popup/PopupBase.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Tovix::Module::Popup {

// An affiliate event: its picture and one button.
class Affiliate : public PopupBase {
public:
    // These three are filled in by the names given in RegisterType, so renaming one there breaks
    // its link with the template.
    Engine::Ref<Engine::Image> affiliateImage;
    Engine::Ref<Engine::Text> confirmText;
    Engine::Ref<Core::CustomUIButton> confirmButton;

    void Awake() override;
    void ResetPadding() override;
    void SetSprite(std::shared_ptr<Engine::Sprite> sprite) override;
    void SetButton1Text(const std::string& contents) override;
    void AddListenerButton1(PopupAction endCallback) override;
    void SetExitButton(PopupAction endCallback) override;

    static void RegisterType(Engine::TypeRegistry& registry);
};

}  // namespace Tovix::Module::Popup
