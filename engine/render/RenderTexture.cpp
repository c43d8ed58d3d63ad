/*
 * Keeps the size of a camera's target at 1 x 1 or more, and marks real size changes with a new
 * version.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace Engine {

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(std::max(width, 1), std::max(height, 1)), _depthBits(depthBits) {}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits) {
    return std::make_shared<RenderTexture>(width, height, depthBits);
}

void RenderTexture::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Compared after clamping, so asking a 1 x 1 target for 0 x 0 does not bump the version.
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    BumpVersion();
}

}  // namespace Engine
