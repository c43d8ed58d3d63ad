#pragma once

#include "engine/core/Ref.h"
#include "shell/popup/PopupBase.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Tovix::Module::Popup {

// A promotion of one of our other apps: its picture, its title and a button to its store page.
class Advertisement : public PopupBase {
public:
    Engine::Ref<Engine::Image> advertisementImage;
    Engine::Ref<Engine::Text> confirmText;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Core::CustomUIButton> confirmButton;

    void Awake() override;
    void ResetPadding() override;
    void SetSprite(std::shared_ptr<Engine::Sprite> sprite) override;
    void SetButton1Text(const std::string& contents) override;
    void AddListenerButton1(PopupAction endCallback) override;
    void SetExitButton(PopupAction endCallback) override;
    // The title is this kind's own; the shared SetTitleText is not answered.
    void SetPopUpTitle(const std::string& contents);

    static void RegisterType(Engine::TypeRegistry& registry);
};

}  // namespace Tovix::Module::Popup
