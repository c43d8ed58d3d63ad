#pragma once

#include "engine/core/Ref.h"
#include "shell/popup/PopupBase.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Tovix::Module::Popup {

// A confirmation with a picture, a title and a subtitle, and one button.
class Home : public PopupBase {
public:
    Engine::Ref<Engine::Image> backgroundImage;
    Engine::Ref<Engine::Image> titleImage;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Text> subTitleText;
    Engine::Ref<Engine::Text> confirmText;
    Engine::Ref<Core::CustomUIButton> confirmButton;
    // Gap between the title and the subtitle.
    float textInterval = 16.0f;

    void Awake() override;
    void ResetPadding() override;
    void SetTitleText(const std::string& contents) override;
    void SetSubTitleText(const std::string& contents) override;
    void SetSprite(std::shared_ptr<Engine::Sprite> sprite) override;
    void SetButton1Text(const std::string& contents) override;
    void AddListenerButton1(PopupAction endCallback) override;
    void SetExitButton(PopupAction endCallback) override;

    static void RegisterType(Engine::TypeRegistry& registry);
};

}  // namespace Tovix::Module::Popup
