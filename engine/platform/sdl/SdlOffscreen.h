#pragma once

#include <memory>
#include <string>

#include "engine/platform/sdl/SdlImage.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace Engine {

class SdlPainter;

// Frames drawn without a display: SDL's offscreen video driver with the opengl renderer (Mesa),
// into a target of the screen's size, with the window's drawing code. The engine's clock and
// screen stay as they are (the headless backend's, for screenshots and tests).
class SdlOffscreen {
public:
    SdlOffscreen();
    ~SdlOffscreen();
    SdlOffscreen(const SdlOffscreen&) = delete;
    SdlOffscreen& operator=(const SdlOffscreen&) = delete;

    bool Open(int width, int height, std::string* error = nullptr);
    void Close();

    // Draws the frame's lists as they stand now (between frames, while nothing was destroyed).
    void Paint();
    // Draws in the render phase of every frame from now on, where the lists are surely alive.
    void PaintEachFrame(bool on);
    // What the last paint drew.
    SdlImage Read();
    // Waits until the GPU has drawn everything asked of it (timings should count the drawing).
    void Finish();

    int width() const { return _width; }
    int height() const { return _height; }
    SdlPainter* painter() const { return _painter.get(); }
    SDL_Renderer* renderer() const { return _renderer; }

private:
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _target = nullptr;
    std::unique_ptr<SdlPainter> _painter;
    int _width = 0, _height = 0;
};

}  // namespace Engine
