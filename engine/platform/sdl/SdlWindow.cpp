/*
 * Owns the desktop window and runs the engine's frames in it. Open builds the SDL parts in order
 * and hooks Draw into the render phase. Frame feeds events to the input and runs one engine frame,
 * which reaches Draw through that hook, then presents only if Draw ran. Close takes everything
 * down again.
 */
#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/platform/sdl/SdlPainter.h"
#include "engine/platform/sdl/SdlVideo.h"

namespace Engine {

namespace {
constexpr const char* DRAW_HOOK = "sdl.window";
// While minimised nothing paces the frames; this keeps the loop from spinning.
constexpr int MINIMISED_WAIT_MS = 50;
}  // namespace

SdlWindow::SdlWindow() = default;

SdlWindow::~SdlWindow() { Close(); }

// Each failure undoes the steps already taken, so a failed Open can be tried again. With a window
// already open, the new settings are ignored.
bool SdlWindow::Open(const SdlWindowSettings& settings, std::string* error) {
    if (_window) return true;
    if (!SdlVideo::Start(nullptr, error)) return false;
    _window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                               settings.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL);
    if (!_window) {
        if (error) *error = SDL_GetError();
        SdlVideo::Stop();
        return false;
    }
    _renderer = SdlVideo::CreateRenderer(_window, settings.vsync, error);
    if (!_renderer) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
        SdlVideo::Stop();
        return false;
    }
    _painter = std::make_unique<SdlPainter>(_renderer);
    _input = std::make_unique<SdlInput>(_window);
    UpdateScreen();
    // The frame's lists point at objects that the end of the frame may free: draw inside it.
    FrameLoop::AddHook(EFramePhase::Render, HookPlace::WINDOW, DRAW_HOOK, [this] { Draw(); });
    Time::UseVirtualClock(false);
    Time::Reset();
    _start = std::chrono::steady_clock::now();
    return true;
}

void SdlWindow::Close() {
    if (!_window) return;
    // The hook captures this and draws with the painter, so it goes first; the painter goes before
    // the renderer it was given.
    FrameLoop::RemoveHook(DRAW_HOOK);
    _input.reset();
    _painter.reset();
    SDL_DestroyRenderer(_renderer);
    SDL_DestroyWindow(_window);
    _renderer = nullptr;
    _window = nullptr;
    SdlVideo::Stop();
}

double SdlWindow::clock() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

void SdlWindow::UpdateScreen() {
    int w = 0, h = 0;
    // A failed query or a size of zero keeps the last good Screen size.
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    if (w != Screen::width() || h != Screen::height()) Screen::SetSize(w, h);
}

void SdlWindow::Draw() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    _painter->PaintFrame(nullptr, w, h);
    // Read before the present in Frame, after which SDL no longer guarantees the drawn pixels.
    if (_capture) _lastFrame = SdlImage::Read(_renderer, w, h);
    _drew = true;
}

void SdlWindow::Frame() {
    if (!_window) return;
    // Waiting with a null event leaves what arrived in the queue, so the loop below still handles
    // it.
    if (_input->paused() && (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED))
        SDL_WaitEventTimeout(nullptr, MINIMISED_WAIT_MS);
    SDL_Event e;
    while (SDL_PollEvent(&e)) _input->Handle(e);
    UpdateScreen();
    _drew = false;
    FrameLoop::RunFrame(clock());
    if (_drew) SDL_RenderPresent(_renderer);
}

void SdlWindow::Run() {
    while (_window && !Application::isQuitRequested()) Frame();
}

}  // namespace Engine
