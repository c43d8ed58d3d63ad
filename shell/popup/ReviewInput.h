#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "shell/popup/PopupBase.h"

namespace Engine {
class Image;
class InputField;
class Text;
}  // namespace Engine

namespace Tovix::Module::Popup {

// A short written review: at most five lines, a live character counter, and a send button that
// wakes up once something visible is written. The text goes back in `inputedText`.
class ReviewInput : public PopupBase {
public:
    static constexpr int LIMITED_INPUT_TEXT_LEN = 200;
    static constexpr int FORCE_NEWLINE_LIMIT = 5;

    Engine::Ref<Engine::Image> backgroundImage;
    Engine::Ref<Engine::Image> buttonImage;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Text> confirmText;
    Engine::Ref<Engine::Text> textLimitText;
    Engine::Ref<Engine::Text> placeholderText;
    std::shared_ptr<Engine::Sprite> activeButtonSprite;
    std::shared_ptr<Engine::Sprite> inactiveButtonSprite;
    Engine::Ref<Core::CustomUIButton> confirmButton;
    Engine::Ref<Engine::InputField> contentsInput;

    void Awake() override;
    void Start() override;
    void Update() override;
    void ResetPadding() override;
    void SetTitleText(const std::string& contents) override;
    void SetButton1Text(const std::string& contents) override;
    void AddListenerButton1(PopupAction endCallback) override;
    void SetExitButton(PopupAction endCallback) override;

    void SetPlaceholderText(const std::string& contents);
    void SetTouchableSendButton(bool enable);
    void OnInputTextChanged(std::string value);
    bool sendTouchable() const { return _sendTouchable; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    std::string _prevInputFieldValue;
    bool _sendTouchable = true;
};

}  // namespace Tovix::Module::Popup
