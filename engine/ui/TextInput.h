#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Characters the player typed, as text (UTF-8): the window backend feeds its text-input events
// here and tests feed scripted typing. What is fed before a frame's input phase is that frame's
// typing; the focused input field takes it in its per-frame step. Editing keys (backspace,
// delete, arrows, home, end, enter, escape) are read from Input.
class TextInput {
public:
    static void Feed(std::string_view utf8);
    // This frame's typing.
    static const std::string& frameText() { return _frame; }
    // Whether an input field is waiting for typing (a window backend turns its text input on
    // only then, so plain key presses do not type).
    static bool wanted() { return _focusedFields > 0; }
    static void FieldFocused(bool focused) { _focusedFields += focused ? 1 : (_focusedFields > 0 ? -1 : 0); }

    // Engine side: the input phase moves what was fed into this frame.
    static void BeginFrame();
    static void Reset();

private:
    static inline std::string _pending;
    static inline std::string _frame;
    static inline int _focusedFields = 0;
};

}  // namespace Engine
