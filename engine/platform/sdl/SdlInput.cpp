/*
 * Translates SDL events into calls on the engine's input, text and application interfaces. Handle
 * switches on the event type, Point turns mouse positions into screen pixels, and FingerFor keeps
 * the table that links SDL's finger ids to small engine ids. Focus, minimised and background flags
 * are gathered here, and UpdatePause reports their combined state when it changes. Events have to
 * be handled in the order they arrive, because a finger's motion or release counts only after its
 * press.
 */
#include "engine/platform/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/input/InputBackend.h"
#include "engine/ui/TextInput.h"

namespace Engine {

SdlInput::SdlInput(SDL_Window* window) : _window(window) { InputBackend::SetMousePresent(true); }

// Scales window coordinates to screen pixels, then flips y. With a 640 x 360 window on a 1280 x
// 720 screen both factors are 2, so (100, 20) becomes (200, 680). Without a window, or with one of
// zero size, the factor is 1.
void SdlInput::Point(int x, int y, float& outX, float& outY) const {
    int ww = Screen::width(), wh = Screen::height();
    if (_window) SDL_GetWindowSize(_window, &ww, &wh);
    const float kx = ww > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(ww) : 1.0f;
    const float ky = wh > 0 ? static_cast<float>(Screen::height()) / static_cast<float>(wh) : 1.0f;
    outX = static_cast<float>(x) * kx;
    // The engine counts from the bottom; SDL from the top.
    outY = static_cast<float>(Screen::height()) - static_cast<float>(y) * ky;
}

// Gives the engine id of an SDL finger, or -1 when it is unknown and `create` is false. A new
// finger takes the lowest id not in use: with 0 and 1 held and 0 lifted, the next finger gets 0
// again.
int SdlInput::FingerFor(std::int64_t sdlFinger, bool create) {
    for (const Finger& f : _fingers)
        if (f.sdlId == sdlFinger) return f.id;
    if (!create) return -1;
    int id = 0;
    while (std::any_of(_fingers.begin(), _fingers.end(), [id](const Finger& f) { return f.id == id; })) ++id;
    _fingers.push_back({sdlFinger, id});
    return id;
}

void SdlInput::UpdatePause() {
    const bool now = paused() || _background;
    // Several events can lead to the same state, such as focus lost and then minimised. Only a
    // change is passed on, so the application hears of one pause and one resume.
    if (now == _reportedPause) return;
    _reportedPause = now;
    Application::NotifyPause(now);
}

void SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    Application::Quit();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    _focused = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    _focused = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    _minimised = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    _minimised = false;
                    break;
                default:
                    break;
            }
            // Runs after every window event, whichever flag it touched; UpdatePause drops the call
            // if nothing changed.
            UpdatePause();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // Kept apart from _focused and _minimised, so coming back to the foreground does not
            // resume a window that is still minimised or without focus.
            _background = true;
            UpdatePause();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            _background = false;
            UpdatePause();
            break;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger itself comes as a touch
            float x = 0, y = 0;
            Point(e.motion.x, e.motion.y, x, y);
            InputBackend::MouseMove(Vector2(x, y));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // Stays -1 for buttons other than these three, which are then ignored.
            int button = -1;
            if (e.button.button == SDL_BUTTON_LEFT) button = 0;
            if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
            if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
            if (button < 0) break;
            float x = 0, y = 0;
            Point(e.button.x, e.button.y, x, y);
            // The position goes first, so that the press or release is handled with the pointer
            // already where it happened.
            InputBackend::MouseMove(Vector2(x, y));
            InputBackend::MouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // A trackpad scrolls both ways, in fractions of a notch.
            float notches = e.wheel.preciseY, right = e.wheel.preciseX;
            // SDL reports a flipped direction when the system's natural scrolling has turned the
            // values round; negating both axes turns them back.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                notches = -notches;
                right = -right;
            }
            InputBackend::MouseWheel(notches, right);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window from the top left, so they
            // need the screen's size but not Point's window scaling. On a 1280 x 720 screen (0.5,
            // 0.25) becomes (640, 540).
            const float x = e.tfinger.x * static_cast<float>(Screen::width());
            const float y = (1.0f - e.tfinger.y) * static_cast<float>(Screen::height());
            const int id = FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            // A motion or release whose press was not seen here has no id and is dropped.
            if (id < 0) break;
            if (e.type == SDL_FINGERDOWN) {
                InputBackend::TouchDown(id, Vector2(x, y));
            } else if (e.type == SDL_FINGERMOTION) {
                InputBackend::TouchMove(id, Vector2(x, y));
            } else {
                InputBackend::TouchUp(id, Vector2(x, y));
                // The entry goes after TouchUp has used its id; from here on the id is free for
                // the next finger.
                std::erase_if(_fingers, [&](const Finger& f) { return f.sdlId == e.tfinger.fingerId; });
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // SDL repeats key-down events while a key is held; just the first press is passed on.
            if (e.key.repeat) break;
            if (auto key = KeyFromSdl(e.key.keysym.sym)) InputBackend::Key(*key, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_TEXTINPUT:
            TextInput::Feed(e.text.text);
            break;
        default:
            break;
    }
}

// Maps SDL key codes to the engine's, giving nothing for keys not listed here. The ranges are
// mapped by offset, so they rely on EKeyCode keeping its letters, digits, function keys and keypad
// digits consecutive: SDLK_3 is SDLK_0 + 3 and becomes Alpha0 + 3.
std::optional<EKeyCode> SdlInput::KeyFromSdl(std::int32_t k) {
    using K = EKeyCode;
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<K>(static_cast<int>(K::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<K>(static_cast<int>(K::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<K>(static_cast<int>(K::F1) + (k - SDLK_F1));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<K>(static_cast<int>(K::Keypad1) + (k - SDLK_KP_1));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return K::Escape;
        case SDLK_BACKSPACE:
            return K::Backspace;
        case SDLK_TAB:
            return K::Tab;
        case SDLK_RETURN:
            return K::Return;
        case SDLK_SPACE:
            return K::Space;
        case SDLK_DELETE:
            return K::Delete;
        case SDLK_INSERT:
            return K::Insert;
        case SDLK_HOME:
            return K::Home;
        case SDLK_END:
            return K::End;
        case SDLK_PAGEUP:
            return K::PageUp;
        case SDLK_PAGEDOWN:
            return K::PageDown;
        case SDLK_UP:
            return K::UpArrow;
        case SDLK_DOWN:
            return K::DownArrow;
        case SDLK_RIGHT:
            return K::RightArrow;
        case SDLK_LEFT:
            return K::LeftArrow;
        // SDL places keypad 0 after keypad 9, so it falls outside the 1 to 9 range above.
        case SDLK_KP_0:
            return K::Keypad0;
        case SDLK_KP_ENTER:
            return K::KeypadEnter;
        case SDLK_LSHIFT:
            return K::LeftShift;
        case SDLK_RSHIFT:
            return K::RightShift;
        case SDLK_LCTRL:
            return K::LeftControl;
        case SDLK_RCTRL:
            return K::RightControl;
        case SDLK_LALT:
            return K::LeftAlt;
        case SDLK_RALT:
            return K::RightAlt;
        default:
            return std::nullopt;
    }
}

}  // namespace Engine
