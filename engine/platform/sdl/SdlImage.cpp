/*
 * Moves a frame's pixels between an SDL renderer, memory and PNG files. Pixels are stored row by
 * row without padding, four bytes each, so SDL is told a pitch of width * 4. Reading and loading
 * build a new image, and saving wraps the existing pixels without copying them.
 */
#include "engine/platform/sdl/SdlImage.h"

#include <SDL.h>
#include <SDL_image.h>

namespace Engine {

Color32 SdlImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color32(0, 0, 0, 0);
    // Rows follow one another, so in a picture 4 wide, (1, 2) is pixel 2 * 4 + 1 = 9.
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

SdlImage SdlImage::Read(SDL_Renderer* renderer, int width, int height) {
    SdlImage image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    const SDL_Rect all{0, 0, width, height};
    // Color32 is R, G, B, A in memory: SDL's ABGR8888 on little-endian machines.
    if (SDL_RenderReadPixels(renderer, &all, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), width * 4) != 0) {
        // A failed read gives back an empty 0 x 0 image, which SavePng then refuses with its own
        // message.
        image = SdlImage{};
    }
    return image;
}

bool SdlImage::SavePng(const std::string& path, std::string* error) const {
    if (width <= 0 || height <= 0) {
        if (error) *error = "nothing was drawn";
        return false;
    }
    // The surface borrows the pixels, so freeing it below leaves them with this image. SDL wants a
    // non-const pointer, hence the cast.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(pixels.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error) *error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok && error) *error = IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

std::optional<SdlImage> SdlImage::LoadPng(const std::string& path, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        if (error) *error = IMG_GetError();
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error) *error = SDL_GetError();
        return std::nullopt;
    }
    SdlImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
        // SDL may pad its rows, so each row is found by pitch and not by width * 4.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            image.pixels[static_cast<size_t>(y * rgba->w + x)] =
                Color32(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]);
    }
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace Engine
