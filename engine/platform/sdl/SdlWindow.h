#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/platform/sdl/SdlImage.h"

struct SDL_Renderer;
struct SDL_Window;

namespace Engine {

class SdlInput;
class SdlPainter;

struct SdlWindowSettings {
    std::string title = "hospital";
    int width = 1280;
    int height = 720;
    bool vsync = true;
};

// The game in a resizable window: SDL's events into the engine's input, one engine frame per
// displayed frame on the real clock (the engine caps long steps), drawing in the frame's render
// phase and presenting after it with vsync. The window's drawable size is the engine's screen.
class SdlWindow {
public:
    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window and takes over the engine's clock (the real one, from now) and screen.
    // False with the reason when no window can be shown.
    bool Open(const SdlWindowSettings& settings, std::string* error = nullptr);
    void Close();
    bool isOpen() const { return _window != nullptr; }

    // One frame: the events that came, the engine's frame, the picture shown.
    void Frame();
    // Frames until the game quits (closing the window quits).
    void Run();

    // Keeps a copy of every frame drawn from now on (tests read it; it costs a read-back).
    void SetCapture(bool capture) { _capture = capture; }
    const SdlImage& lastFrame() const { return _lastFrame; }

    SDL_Window* window() const { return _window; }
    SDL_Renderer* renderer() const { return _renderer; }
    SdlPainter* painter() const { return _painter.get(); }
    double clock() const;

private:
    void UpdateScreen();
    void Draw();

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlPainter> _painter;
    std::unique_ptr<SdlInput> _input;
    std::chrono::steady_clock::time_point _start;
    bool _drew = false;
    bool _capture = false;
    SdlImage _lastFrame;
};

}  // namespace Engine
