/*
 * Shows a short message, waits, fades it out and destroys its own object. Awake finds the widgets
 * and loads the defaults, the setters change them at once and return the toast for chaining, and
 * Build marks it ready. Both Show forms end in FadeOut, where one tween sequence carries the wait,
 * the fade, the caller's action and the removal.
 */
#include "shell/popup/Toast.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/popup/Define.h"

namespace Tovix::Module::Popup {

void Toast::Awake() {
    // Both references have to be found before the setters below run, since those write through
    // them and do nothing on null.
    _background = GetComponent<Engine::Image>();
    _msgText = gameObject()->GetComponentInChildren<Engine::Text>(true);
    SetBackgroundColor(Define::TOAST_BACKGROUND_COLOR);
    SetTextColor(Define::TOAST_TEXT_COLOR);
    SetFontSize(Define::TOAST_FONT_SIZE);
    _showDuration = Define::TOAST_DURATION;
    _fadeOutDuration = Define::TOAST_FADEOUT_DURATION;
}

Toast* Toast::SetBackgroundColor(Engine::Color32 color) {
    if (Engine::Image* image = _background.Get()) image->color = Engine::Color(color);
    return this;
}

Toast* Toast::SetTextColor(Engine::Color32 color) {
    if (Engine::Text* text = _msgText.Get()) text->color = Engine::Color(color);
    return this;
}

Toast* Toast::SetFontSize(int size) {
    if (Engine::Text* text = _msgText.Get()) text->fontSize = size;
    return this;
}

Toast* Toast::SetDuration(float duration) {
    _showDuration = duration;
    return this;
}

Toast* Toast::SetFadeOutDuration(float duration) {
    _fadeOutDuration = duration;
    return this;
}

void Toast::Build() {
    // Without both widgets the toast stays unbuilt, and isInit() goes on returning false.
    if (!_background || !_msgText) {
        Engine::Debug::LogWarning("Toast 생성에 실패 했습니다.");
        return;
    }
    if (_isInit) Engine::Debug::LogWarning("이미 생성되었습니다.");
    _isInit = true;
}

void Toast::Show(const std::string& message, Engine::Action<> endCallback) {
    // Only a warning: the message is shown and the fade starts even when Build was not called.
    if (!_isInit) Engine::Debug::LogWarning("Toast를 생성후 호출하세요.");
    if (Engine::Text* text = _msgText.Get()) text->text = message;
    Engine::Debug::Log("show toast");
    FadeOut(_showDuration, std::move(endCallback));
}

void Toast::Show(const std::string& message, float duration, Engine::Action<> endCallback) {
    // Stored, not just used once, so showDuration() returns the new value afterwards.
    _showDuration = duration;
    Show(message, std::move(endCallback));
}

void Toast::FadeOut(float duration, Engine::Action<> action) {
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    sequence.SetId(GetInstanceID()).SetTarget(this);
    // The wait comes first in the sequence: with a duration of 2 and a fade of 0.5 the final
    // callback runs at 2.5.
    sequence.AppendInterval(duration);
    if (Engine::Image* image = _background.Get())
        sequence.Append(Engine::Tweens::To(
            image, [image] { return image->color.a; }, [image](float a) { image->color.a = a; }, 0.0f,
            _fadeOutDuration));
    if (Engine::Text* text = _msgText.Get()) {
        Engine::Tween fade = Engine::Tweens::To(
            text, [text] { return text->color.a; }, [text](float a) { text->color.a = a; }, 0.0f, _fadeOutDuration);
        // Joined to the image's fade, the text vanishes together with it. Without an image there
        // is no fade to join, so the text gets its own step after the wait.
        if (_background)
            sequence.Join(fade);
        else
            sequence.Append(fade);
    }
    sequence.AppendCallback(Engine::Action<>(this, [this, action] {
        // The action runs before Destroy is called, so it comes ahead of the toast's removal; it
        // is captured by value because FadeOut has returned by then.
        action();
        Engine::Destroy(gameObject());
    }));
}

void Toast::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<Toast>("Toast").Base<Engine::Behaviour>();
}

}  // namespace Tovix::Module::Popup
