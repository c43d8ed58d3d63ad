#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color32.h"

struct SDL_Renderer;

namespace Engine {

// A picture of a drawn frame in memory, top row first as in a PNG.
struct SdlImage {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;

    // Pixels from the top left; clear black outside the picture.
    Color32 At(int x, int y) const;

    // What the renderer's current target shows.
    static SdlImage Read(SDL_Renderer* renderer, int width, int height);
    bool SavePng(const std::string& path, std::string* error = nullptr) const;
    static std::optional<SdlImage> LoadPng(const std::string& path, std::string* error = nullptr);
};

}  // namespace Engine
