/*
 * Runs the written-review popup around one input field. Each change of the text passes through
 * OnInputTextChanged, which puts the last accepted text back when there are too many lines, while
 * Update checks the field every frame to refresh the counter and switch the send button. Pressing
 * send stores the text in `inputedText` and then calls the caller's action; the popup stays open
 * until the caller closes it.
 */
#include "shell/popup/ReviewInput.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "modules/core/CustomUIButton.h"
#include "shell/popup/Define.h"
#include "shell/popup/PopupLayout.h"

namespace Tovix::Module::Popup {

namespace {
// Empty text is blank too, as all_of is true for no characters. Only these six ASCII characters
// count as blank, and the bytes of a multi-byte UTF-8 character match none of them.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f';
    });
}
}  // namespace

void ReviewInput::Awake() {
    PopupBase::Awake();
    ResetPadding();
    if (Engine::InputField* input = contentsInput.Get())
        input->onValueChanged.AddListener(
            Engine::Action<std::string>(this, [this](std::string value) { OnInputTextChanged(std::move(value)); }));
}

// `_sendTouchable` starts out true, so this call brings the flag, the button and its look into
// line before anything is written.
void ReviewInput::Start() {
    PopupBase::Start();
    SetTouchableSendButton(false);
}

void ReviewInput::Update() {
    PopupBase::Update();
    Engine::InputField* input = contentsInput.Get();
    if (!input) return;
    // Counts UTF-16 units, not bytes: a Korean syllable, a space and an emoji make 1 + 1 + 2 = 4.
    if (Engine::Text* counter = textLimitText.Get())
        counter->text = Engine::Format("{0}/{1}", Engine::Utf8::Utf16Length(input->text()), LIMITED_INPUT_TEXT_LEN);
    const bool blank = IsBlank(input->text());
    // Acts only when the state flips, so the colour and sprite are not set again each frame.
    if (blank && _sendTouchable) SetTouchableSendButton(false);
    if (!blank && !_sendTouchable) SetTouchableSendButton(true);
}

// Works from the title down, as its fitted height moves all the rest. With a title 50 high, a
// button 100 high and an input of 600 by 300, the background becomes 720 by 612 and the input goes
// to y = -67 - 50 - 20 = -137.
void ReviewInput::ResetPadding() {
    const Engine::Vector2 title = Layout::FitText(titleText.Get());
    const float buttonHeight = Layout::Size(confirmButton.Get()).y;
    const Engine::Vector2 input = Layout::Size(contentsInput.Get());
    const float height = title.y + buttonHeight + 162.0f + input.y;
    Layout::SetSize(backgroundImage.Get(), Engine::Vector2(input.x + 120.0f, height));
    const float titleY = -67.0f;
    Layout::SetY(titleText.Get(), titleY);
    Layout::SetY(contentsInput.Get(), titleY - title.y - 20.0f);
    Layout::PlaceButton(confirmButton.Get(), confirmText.Get(), height);
}

// Changes the text only; sizes and positions follow when ResetPadding runs next.
void ReviewInput::SetTitleText(const std::string& contents) {
    if (Engine::Text* text = titleText.Get()) text->text = contents;
}

void ReviewInput::SetButton1Text(const std::string& contents) {
    if (Engine::Text* text = confirmText.Get()) text->text = contents;
}

void ReviewInput::AddListenerButton1(PopupAction endCallback) {
    Core::CustomUIButton* button = confirmButton.Get();
    if (!button) return;
    // Listeners add up, so a second call keeps the first callback. The text is stored before the
    // callback runs, because the callback reads it from `inputedText`.
    button->onComplete.AddListener(Engine::Action<>(this, [this, endCallback] {
        if (Engine::InputField* input = contentsInput.Get()) inputedText = input->text();
        endCallback(this);
    }));
}

void ReviewInput::SetExitButton(PopupAction endCallback) { AddExitAction(std::move(endCallback)); }

void ReviewInput::SetPlaceholderText(const std::string& contents) {
    if (Engine::Text* text = placeholderText.Get()) text->text = contents;
}

// The only place that changes the flag, so button, label and sprite cannot drift apart from it.
// Each part may be absent and is then skipped.
void ReviewInput::SetTouchableSendButton(bool enable) {
    _sendTouchable = enable;
    if (Core::CustomUIButton* button = confirmButton.Get()) button->Interactouble = enable;
    if (Engine::Text* label = confirmText.Get())
        label->color = Engine::Color(enable ? Define::ACTIVE_TEXT_COLOR : Define::INACTIVE_TEXT_COLOR);
    if (Engine::Image* image = buttonImage.Get()) image->sprite = enable ? activeButtonSprite : inactiveButtonSprite;
}

void ReviewInput::OnInputTextChanged(std::string value) {
    // Four line feeds make five lines and are accepted; a fifth makes six, which is over the
    // limit.
    const auto lines = std::count(value.begin(), value.end(), '\n') + 1;
    if (lines > FORCE_NEWLINE_LIMIT) {
        // The previous text has at most five lines, so it would pass this check itself and cannot
        // start a loop.
        if (Engine::InputField* input = contentsInput.Get()) input->SetText(_prevInputFieldValue);
        return;
    }
    _prevInputFieldValue = std::move(value);
}

void ReviewInput::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<ReviewInput>("ReviewInput")
        .Base<PopupBase>()
        .Field("backgroundImage", &ReviewInput::backgroundImage)
        .Field("buttonImage", &ReviewInput::buttonImage)
        .Field("titleText", &ReviewInput::titleText)
        .Field("confirmText", &ReviewInput::confirmText)
        .Field("textLimitText", &ReviewInput::textLimitText)
        .Field("placeholderText", &ReviewInput::placeholderText)
        .Field("activeButtonSprite", &ReviewInput::activeButtonSprite)
        .Field("inactiveButtonSprite", &ReviewInput::inactiveButtonSprite)
        .Field("confirmButton", &ReviewInput::confirmButton)
        .Field("contentsInput", &ReviewInput::contentsInput);
}

}  // namespace Tovix::Module::Popup
