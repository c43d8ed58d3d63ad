#pragma once

#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace Engine {

// Starting and stopping SDL's video for the window and for offscreen frames, and the renderer
// both draw with: SDL's opengl renderer (masks and looks need its custom blend modes), with
// SDL's command batching on.
class SdlVideo {
public:
    // `driver` null: SDL's choice (the desktop's); "offscreen" for frames without a display.
    static bool Start(const char* driver, std::string* error);
    static void Stop();
    static SDL_Renderer* CreateRenderer(SDL_Window* window, bool vsync, std::string* error);
    // Whether a desktop could show a window at all (X11 or Wayland named in the environment).
    static bool DisplayNamed();
};

}  // namespace Engine
