/*
 * Buffers typed text until BeginFrame makes it the current frame's text, replacing the previous
 * frame's.
 */
#include "engine/ui/TextInput.h"

namespace Engine {

void TextInput::Feed(std::string_view utf8) { _pending.append(utf8); }

void TextInput::BeginFrame() {
    _frame.swap(_pending);
    _pending.clear();
}

void TextInput::Reset() {
    _pending.clear();
    _frame.clear();
    _focusedFields = 0;
}

}  // namespace Engine
