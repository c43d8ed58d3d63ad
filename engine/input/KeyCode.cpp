/*
 * Turns key codes into names and back through one table indexed by the code's value.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace Engine {

namespace {
constexpr std::array<std::string_view, static_cast<size_t>(EKeyCode::Count)> NAMES = {
#define HOSPITAL_KEY_NAME(name) #name,
    HOSPITAL_KEY_CODES(HOSPITAL_KEY_NAME)
#undef HOSPITAL_KEY_NAME
};
}  // namespace

std::string_view KeyCodeName(EKeyCode key) {
    // A negative value turns into a huge size_t, so one bound check covers both ends.
    const auto i = static_cast<size_t>(key);
    return i < NAMES.size() ? NAMES[i] : std::string_view("None");
}

std::optional<EKeyCode> KeyCodeFromName(std::string_view name) {
    // Needs Alpha0 to Alpha9 to stay consecutive in the list: '7' gives Alpha0 + 7.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<EKeyCode>(static_cast<int>(EKeyCode::Alpha0) + (name[0] - '0'));
    for (size_t i = 0; i < NAMES.size(); ++i)
        if (NAMES[i] == name) return static_cast<EKeyCode>(i);
    return std::nullopt;
}

}  // namespace Engine
