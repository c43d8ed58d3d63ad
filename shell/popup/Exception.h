#pragma once

#include "engine/core/Ref.h"
#include "shell/popup/PopupBase.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Tovix::Module::Popup {

// An error with its picture (no connection, a failed request, maintenance) and one button.
class Exception : public PopupBase {
public:
    Engine::Ref<Engine::Image> backgroundImage;
    Engine::Ref<Engine::Image> titleImage;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Text> confirmText;
    Engine::Ref<Core::CustomUIButton> confirmButton;

    void ResetPadding() override;
    void SetTitleText(const std::string& contents) override;
    void SetSprite(std::shared_ptr<Engine::Sprite> sprite) override;
    void SetButton1Text(const std::string& contents) override;
    void AddListenerButton1(PopupAction endCallback) override;
    void SetExitButton(PopupAction endCallback) override;

    static void RegisterType(Engine::TypeRegistry& registry);
};

}  // namespace Tovix::Module::Popup
