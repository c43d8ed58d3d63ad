#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/input/KeyCode.h"

struct SDL_Window;
union SDL_Event;

namespace Engine {

// What the window's events mean to the engine: the mouse, touches (finger ids handed out from 0
// as a phone does), keys (the phone's back key is Escape), typing, going to the background and
// back, and closing. Positions become screen pixels with the origin at the bottom left.
class SdlInput {
public:
    // `window` maps window coordinates to drawable pixels (they differ on high-density screens).
    explicit SdlInput(SDL_Window* window);

    void Handle(const SDL_Event& event);
    bool paused() const { return _minimised || !_focused; }

    static std::optional<EKeyCode> KeyFromSdl(std::int32_t sdlKey);

private:
    void Point(int x, int y, float& outX, float& outY) const;
    void UpdatePause();
    int FingerFor(std::int64_t sdlFinger, bool create);

    SDL_Window* _window;
    bool _focused = true;
    bool _minimised = false;
    bool _background = false;
    bool _reportedPause = false;
    struct Finger {
        std::int64_t sdlId;
        int id;
    };
    std::vector<Finger> _fingers;
};

}  // namespace Engine
