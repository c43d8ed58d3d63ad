#pragma once

#include <optional>
#include <string_view>

namespace Engine {

// One list for the enumeration and the names, so the two never drift apart.
// clang-format off
#define HOSPITAL_KEY_CODES(KEY)                                                                            \
    KEY(None) KEY(Backspace) KEY(Tab) KEY(Return) KEY(Escape) KEY(Space) KEY(Delete) KEY(Insert)          \
    KEY(Home) KEY(End) KEY(PageUp) KEY(PageDown) KEY(UpArrow) KEY(DownArrow) KEY(RightArrow) KEY(LeftArrow) \
    KEY(Alpha0) KEY(Alpha1) KEY(Alpha2) KEY(Alpha3) KEY(Alpha4)                                           \
    KEY(Alpha5) KEY(Alpha6) KEY(Alpha7) KEY(Alpha8) KEY(Alpha9)                                           \
    KEY(Keypad0) KEY(Keypad1) KEY(Keypad2) KEY(Keypad3) KEY(Keypad4)                                      \
    KEY(Keypad5) KEY(Keypad6) KEY(Keypad7) KEY(Keypad8) KEY(Keypad9) KEY(KeypadEnter)                     \
    KEY(A) KEY(B) KEY(C) KEY(D) KEY(E) KEY(F) KEY(G) KEY(H) KEY(I) KEY(J) KEY(K) KEY(L) KEY(M)            \
    KEY(N) KEY(O) KEY(P) KEY(Q) KEY(R) KEY(S) KEY(T) KEY(U) KEY(V) KEY(W) KEY(X) KEY(Y) KEY(Z)            \
    KEY(F1) KEY(F2) KEY(F3) KEY(F4) KEY(F5) KEY(F6) KEY(F7) KEY(F8) KEY(F9) KEY(F10) KEY(F11) KEY(F12)    \
    KEY(LeftShift) KEY(RightShift) KEY(LeftControl) KEY(RightControl) KEY(LeftAlt) KEY(RightAlt)
// clang-format on

// Keys by their common-engine names. The phone's back key arrives as Escape.
// clang-format off
enum class EKeyCode {
#define HOSPITAL_KEY_ENUM(name) name,
    HOSPITAL_KEY_CODES(HOSPITAL_KEY_ENUM)
#undef HOSPITAL_KEY_ENUM
    Count
};
// clang-format on

std::string_view KeyCodeName(EKeyCode key);
// Exact names ("Escape", "Alpha1"); a lone digit means its Alpha key.
std::optional<EKeyCode> KeyCodeFromName(std::string_view name);

}  // namespace Engine
