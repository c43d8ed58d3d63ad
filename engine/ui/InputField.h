#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Graphic;
class Image;
class Text;

enum class ELineType { SingleLine, MultiLineSubmit, MultiLineNewline };
enum class EContentType { Standard, IntegerNumber, DecimalNumber, Password };

// An editable text. A press focuses it; while focused it takes the frame's typing (TextInput)
// and the editing keys at its caret. Each frame's edits raise `onValueChanged` once, with the
// whole new text; leaving it (a press elsewhere, enter on a single line, escape) raises
// `onEndEdit`. Text set from code raises nothing, so a change handler may put back an earlier
// text. The character limit counts UTF-16 units (a character beyond U+FFFF counts two), line
// feeds included; 0 means none.
class InputField : public Selectable, public IPointerClickHandler {
public:
    Ref<Text> textComponent;
    // Shown while the text is empty.
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    ELineType lineType = ELineType::SingleLine;
    EContentType contentType = EContentType::Standard;
    bool readOnly = false;
    float caretBlinkRate = 0.85f;
    int caretWidth = 1;
    Color caretColor = Color::FromBytes(50, 50, 50);
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;
    Event<std::string> onSubmit;

    const std::string& text() const { return _text; }
    // From code: no event. Line feeds are dropped on a single line; the limit applies.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value) { SetText(std::move(value)); }
    bool multiLine() const { return lineType != ELineType::SingleLine; }
    bool isFocused() const { return _focused; }
    // In characters (code points) from the start.
    int caretPosition() const { return _caret; }
    void SetCaretPosition(int position);

    void ActivateInputField();
    void DeactivateInputField();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    static void RegisterType(TypeRegistry& registry);

private:
    // Inserts one character at the caret if the limit and the content type allow it.
    bool Insert(char32_t cp);
    bool Accepts(char32_t cp) const;
    void EraseBefore();
    void EraseAfter();
    void ShowText();
    void PlaceCaret();

    std::string _text;
    int _caret = 0;
    bool _focused = false;
    float _blinkStart = 0;
    Ref<Image> _caretImage;
};

}  // namespace Engine
