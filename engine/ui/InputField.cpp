/*
 * Edits a string at a caret and shows it through a separate Text, with an optional placeholder and
 * a caret image created on first use. Focus comes from a click, a selection or a call, and all
 * three meet in ActivateInputField. While focused, Update applies the frame's typing and keys to
 * _text, then shows the result, then raises the events, while LateUpdate places the caret. _caret
 * counts code points and is turned into a byte offset at each edit, so it must stay between 0 and
 * the text's length. Edits end in DeactivateInputField, often by way of the event system's
 * deselection.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UIObjects.h"
#include "engine/ui/Utf8.h"

namespace Engine {

namespace {
constexpr const char* CARET_NAME = "Caret";
constexpr char32_t PASSWORD_MARK = '*';

// Takes ASCII digits only, so digits of other scripts are refused in number fields.
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
}  // namespace

// Pushes the stored text to the Text component, since _text can hold a value that never went
// through SetText.
void InputField::Awake() {
    Selectable::Awake();
    ShowText();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    ShowText();
}

void InputField::OnDisable() {
    // Leaving the screen ends the edit.
    DeactivateInputField();
    if (Image* caret = _caretImage.Get()) caret->SetEnabled(false);
    Selectable::OnDisable();
}

// Judges a character against the current _text and _caret, so both must be up to date before each
// call. A minus is taken only at the very start and only once, a point only once.
bool InputField::Accepts(char32_t cp) const {
    switch (contentType) {
        case EContentType::Standard:
        case EContentType::Password:
            return true;
        case EContentType::IntegerNumber:
            return IsDigit(cp) || (cp == '-' && _caret == 0 && _text.find('-') == std::string::npos);
        case EContentType::DecimalNumber:
            if (IsDigit(cp)) return true;
            if (cp == '-') return _caret == 0 && _text.find('-') == std::string::npos;
            if (cp == '.') return _text.find('.') == std::string::npos;
            return false;
    }
    return true;
}

// Type and limit are both checked before anything changes, so a refused character leaves text and
// caret as they were. With a limit of 5 and four units used, an emoji of two units is refused (6 >
// 5), but a following one-unit character still fits.
bool InputField::Insert(char32_t cp) {
    if (!Accepts(cp)) return false;
    if (characterLimit > 0 && Utf8::Utf16Length(_text) + Utf8::Utf16Units(cp) > static_cast<size_t>(characterLimit))
        return false;
    std::string encoded;
    Utf8::Append(encoded, cp);
    _text.insert(Utf8::ByteOffset(_text, static_cast<size_t>(_caret)), encoded);
    ++_caret;
    return true;
}

void InputField::EraseBefore() {
    if (_caret <= 0) return;
    // Removes the bytes between two code point offsets, so a character never gets split: with
    // three 3-byte characters and the caret at 3, bytes 6 to 9 go.
    const size_t from = Utf8::ByteOffset(_text, static_cast<size_t>(_caret - 1));
    const size_t to = Utf8::ByteOffset(_text, static_cast<size_t>(_caret));
    _text.erase(from, to - from);
    --_caret;
}

void InputField::EraseAfter() {
    const size_t from = Utf8::ByteOffset(_text, static_cast<size_t>(_caret));
    // At the end of the text there is nothing to the right, and the caret stays put in either
    // case.
    if (from >= _text.size()) return;
    const size_t to = Utf8::ByteOffset(_text, static_cast<size_t>(_caret + 1));
    _text.erase(from, to - from);
}

// Rebuilds the text one character at a time, moving _caret along so that Accepts sees the position
// each character would get: "-1-2" in an integer field becomes "-12". The limit then cuts the
// tail. The old caret is restored last, pulled back if the new text is shorter.
void InputField::SetText(std::string value) {
    const int caret = _caret;
    _text.clear();
    _caret = 0;
    for (size_t pos = 0; pos < value.size();) {
        const char32_t cp = Utf8::Next(value, pos);
        if (!multiLine() && (cp == '\n' || cp == '\r')) continue;
        if (!Accepts(cp)) continue;
        Utf8::Append(_text, cp);
        ++_caret;
    }
    if (characterLimit > 0) _text = std::string(Utf8::PrefixWithinUtf16(_text, static_cast<size_t>(characterLimit)));
    _caret = std::min(caret, static_cast<int>(Utf8::Length(_text)));
    ShowText();
}

void InputField::SetCaretPosition(int position) {
    _caret = std::clamp(position, 0, static_cast<int>(Utf8::Length(_text)));
    _blinkStart = Time::unscaledTime();
}

void InputField::ActivateInputField() {
    // The focus check also ends the recursion: selecting the object below can lead to OnSelect,
    // which calls this method again.
    if (_focused || !isActiveAndEnabled() || !IsInteractable()) return;
    _focused = true;
    // Paired with the FieldFocused(false) in DeactivateInputField; the _focused guards keep the
    // two calls balanced.
    TextInput::FieldFocused(true);
    _caret = static_cast<int>(Utf8::Length(_text));
    _blinkStart = Time::unscaledTime();
    if (EventSystem* es = EventSystem::current())
        if (es->currentSelectedGameObject() != gameObject()) es->SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before onEndEdit is raised, so a handler that deactivates the field again returns at
    // the guard and the event is not raised twice.
    _focused = false;
    TextInput::FieldFocused(false);
    if (Image* caret = _caretImage.Get()) caret->SetEnabled(false);
    onEndEdit.Invoke(_text);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != EPointerButton::Left) return;
    ActivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::Update() {
    Selectable::Update();
    if (!_focused) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    // Edits are judged by comparing the text before and after, so a character typed and erased
    // within one frame raises no event.
    const std::string before = _text;
    const int caretBefore = _caret;
    bool submit = false;
    bool cancel = false;
    if (!readOnly) {
        const std::string& typed = TextInput::frameText();
        // Stops at the line feed that submits; whatever was typed after it in the same frame is
        // dropped.
        for (size_t pos = 0; pos < typed.size() && !submit;) {
            const char32_t cp = Utf8::Next(typed, pos);
            // Skipping the carriage return makes "\r\n" count as a single line feed.
            if (cp == '\r') continue;
            if (cp == '\n') {
                if (lineType == ELineType::MultiLineNewline) {
                    Insert(cp);
                } else {
                    submit = true;
                }
                continue;
            }
            if (cp == '\b') {
                EraseBefore();
                continue;
            }
            if (cp < 0x20 && cp != '\t') continue;
            Insert(cp);
        }
        if (Input::GetKeyDown(EKeyCode::Backspace)) EraseBefore();
        if (Input::GetKeyDown(EKeyCode::Delete)) EraseAfter();
        if (Input::GetKeyDown(EKeyCode::Return) || Input::GetKeyDown(EKeyCode::KeypadEnter)) {
            if (lineType == ELineType::MultiLineNewline) {
                Insert('\n');
            } else {
                submit = true;
            }
        }
    }
    // Caret keys stand outside the readOnly check, so they work on read-only fields too.
    if (Input::GetKeyDown(EKeyCode::LeftArrow)) SetCaretPosition(_caret - 1);
    if (Input::GetKeyDown(EKeyCode::RightArrow)) SetCaretPosition(_caret + 1);
    if (Input::GetKeyDown(EKeyCode::Home)) SetCaretPosition(0);
    if (Input::GetKeyDown(EKeyCode::End)) SetCaretPosition(static_cast<int>(Utf8::Length(_text)));
    if (Input::GetKeyDown(EKeyCode::Escape)) cancel = true;

    if (_caret != caretBefore) _blinkStart = Time::unscaledTime();
    if (_text != before) {
        // Shown before the event is raised, so that a handler's own SetText has the last word on
        // what is displayed.
        ShowText();
        // The handler may set the text back (it gets its own copy); what it sets stays.
        onValueChanged.Invoke(_text);
        _caret = std::min(_caret, static_cast<int>(Utf8::Length(_text)));
    }
    // The order is onValueChanged, onSubmit, then onEndEdit from the deactivation below. Escape
    // skips onSubmit and keeps the edited text.
    if (submit) onSubmit.Invoke(_text);
    if (submit || cancel) {
        EventSystem* es = EventSystem::current();
        if (es && es->currentSelectedGameObject() == gameObject()) {
            // Clearing the selection brings OnDeselect, which ends the edit. Without an event
            // system, or with another object selected, the edit has to be ended directly.
            es->SetSelectedGameObject(nullptr);
        } else {
            DeactivateInputField();
        }
    }
}

void InputField::ShowText() {
    if (Text* t = textComponent.Get()) {
        // Rich text is turned off so that typed tags appear as plain characters.
        t->supportRichText = false;
        if (contentType == EContentType::Password) {
            std::string marks;
            // One mark for each code point, so _caret points to the same place in the marks as in
            // the real text.
            for (size_t i = 0, n = Utf8::Length(_text); i < n; ++i) Utf8::Append(marks, PASSWORD_MARK);
            t->text = marks;
        } else {
            t->text = _text;
        }
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(_text.empty());
}

void InputField::LateUpdate() { PlaceCaret(); }

void InputField::PlaceCaret() {
    Text* t = textComponent.Get();
    if (!t) return;
    Image* caret = _caretImage.Get();
    const bool wanted = _focused && !readOnly && t->isActiveAndEnabled();
    if (!wanted) {
        if (caret) caret->SetEnabled(false);
        return;
    }
    if (!caret) {
        // A child of the Text, so the generator's line positions can serve as local positions. It
        // ignores layout and raycasts, so a layout group does not move it and it does not take the
        // pointer.
        GameObject* go = CreateUIObject(CARET_NAME, t->transform());
        go->AddComponent<LayoutElement>()->ignoreLayoutFlag = true;
        caret = go->AddComponent<Image>();
        caret->raycastTarget = false;
        _caretImage = caret;
    }
    const float period = caretBlinkRate > 0 ? 1.0f / caretBlinkRate : 0.0f;
    // Lit for the first half of each period: a rate of 0.85 gives about 1.18 seconds, lit for
    // 0.59. A rate of 0 or less keeps it lit. Resetting _blinkStart makes a moved caret visible at
    // once.
    const bool lit = period <= 0 || std::fmod(Time::unscaledTime() - _blinkStart, period) < period * 0.5f;
    caret->SetEnabled(lit);
    caret->color = caretColor;
    const TextGenerator& gen = t->cachedTextGenerator();
    float x = 0;
    // If the line is still negative after CaretAt, the caret goes to the top left of the rectangle
    // at 1.2 times the font size, for example 24 for size 20.
    int line = -1;
    gen.CaretAt(_caret, x, line);
    float top, height;
    if (line >= 0) {
        top = gen.lines()[static_cast<size_t>(line)].top;
        height = gen.lines()[static_cast<size_t>(line)].height;
    } else {
        const Rect r = t->rectTransform()->rect();
        height = static_cast<float>(t->fontSize) * 1.2f;
        top = r.yMax();
        x = r.xMin();
    }
    RectTransform* rt = caret->rectTransform();
    const float w = static_cast<float>(std::max(1, caretWidth));
    rt->SetSizeDelta(Vector2(w, height));
    // The offsets of half the width and height put the caret's left edge at x and its top at the
    // line's top.
    rt->SetLocalPosition(Vector3(x + w * 0.5f, top - height * 0.5f, 0));
}

void InputField::RegisterType(TypeRegistry& registry) {
    registry.Register<InputField>("InputField")
        .Base<Selectable>()
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("text", &InputField::_text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("lineType", &InputField::lineType)
        .Field("contentType", &InputField::contentType)
        .Field("readOnly", &InputField::readOnly)
        .Field("caretBlinkRate", &InputField::caretBlinkRate)
        .Field("caretWidth", &InputField::caretWidth)
        .Field("caretColor", &InputField::caretColor)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Field("onSubmit", &InputField::onSubmit)
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField);
}

}  // namespace Engine
