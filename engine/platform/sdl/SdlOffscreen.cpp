/*
 * Draws engine frames into a texture through a hidden window, for reading back as an image. Open
 * builds the window, renderer, target and painter in that order, each needing the one before, and
 * Close takes them down in reverse. Painting happens on request or from a hook in the render
 * phase. Read and Finish work on the same target.
 */
#include "engine/platform/sdl/SdlOffscreen.h"

#include <SDL.h>

#include <cstdint>

#include "engine/core/FrameLoop.h"
#include "engine/platform/sdl/SdlPainter.h"
#include "engine/platform/sdl/SdlVideo.h"

namespace Engine {

namespace {
constexpr const char* DRAW_HOOK = "sdl.offscreen";
}

SdlOffscreen::SdlOffscreen() = default;

SdlOffscreen::~SdlOffscreen() { Close(); }

bool SdlOffscreen::Open(int width, int height, std::string* error) {
    // Opening again while open succeeds and keeps the first size.
    if (_renderer) return true;
    if (width <= 0 || height <= 0) {
        if (error) *error = "the screen has no size";
        return false;
    }
    if (!SdlVideo::Start("offscreen", error)) return false;
    _window = SDL_CreateWindow("offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (_window) _renderer = SdlVideo::CreateRenderer(_window, false, error);
    if (_renderer)
        _target = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    // One check covers a failure at each of the three steps, since a missing window or renderer
    // also leaves no target. Whatever was made is undone, including SdlVideo's start.
    if (!_target) {
        // A message already written by CreateRenderer is more exact, so it is kept.
        if (error && error->empty()) *error = SDL_GetError();
        if (_renderer) SDL_DestroyRenderer(_renderer);
        if (_window) SDL_DestroyWindow(_window);
        _renderer = nullptr;
        _window = nullptr;
        SdlVideo::Stop();
        return false;
    }
    _width = width;
    _height = height;
    _painter = std::make_unique<SdlPainter>(_renderer);
    return true;
}

void SdlOffscreen::Close() {
    if (!_window) return;
    // The hook holds `this`, so it must be gone before the painter and target are.
    FrameLoop::RemoveHook(DRAW_HOOK);
    // The painter works with the renderer, so it is released first.
    _painter.reset();
    if (_target) SDL_DestroyTexture(_target);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    SDL_DestroyWindow(_window);
    _target = nullptr;
    _renderer = nullptr;
    _window = nullptr;
    SdlVideo::Stop();
}

void SdlOffscreen::Paint() {
    if (_painter) _painter->PaintFrame(_target, _width, _height);
}

void SdlOffscreen::PaintEachFrame(bool on) {
    if (on && _painter) {
        // Turning it on twice still leaves one hook, so a frame is not painted twice.
        if (!FrameLoop::HasHook(DRAW_HOOK))
            FrameLoop::AddHook(EFramePhase::Render, HookPlace::WINDOW, DRAW_HOOK, [this] { Paint(); });
    } else {
        FrameLoop::RemoveHook(DRAW_HOOK);
    }
}

SdlImage SdlOffscreen::Read() {
    if (!_renderer) return {};
    // SDL reads from whichever target is bound, so the texture is bound first.
    SDL_SetRenderTarget(_renderer, _target);
    SdlImage image = SdlImage::Read(_renderer, _width, _height);
    return image;
}

void SdlOffscreen::Finish() {
    if (!_renderer) return;
    // Reading a pixel back cannot finish before the drawing before it has.
    SDL_SetRenderTarget(_renderer, _target);
    std::uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(_renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

}  // namespace Engine
