#include "engine/platform/sdl/SdlVideo.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>

namespace Engine {

namespace {

// The GL libraries and Mesa's driver stay loaded once used: unloading them when the video stops
// gains nothing, and would hide where their own allocations came from from the leak checker.
void KeepGlLoaded() {
    static bool kept = false;
    if (kept) return;
    kept = true;
    for (const char* library : {"libGL.so.1", "libGLX_mesa.so.0", "libEGL.so.1", "libEGL_mesa.so.0", "libglapi.so.0",
                                "swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(library, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
}

}  // namespace

bool SdlVideo::Start(const char* driver, std::string* error) {
    KeepGlLoaded();
    // Over the environment too: an offscreen frame must never open a window.
    if (driver) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    // Naming a driver turns SDL's batching off unless it is asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // Touches arrive as touches; the engine makes its own pointer from the first finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A click that focuses the window is a click in the game too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The game keeps the screen on while it plays.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    return true;
}

void SdlVideo::Stop() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Quit();
}

SDL_Renderer* SdlVideo::CreateRenderer(SDL_Window* window, bool vsync, std::string* error) {
    const Uint32 flags =
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer && error) *error = SDL_GetError();
    return renderer;
}

bool SdlVideo::DisplayNamed() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace Engine
