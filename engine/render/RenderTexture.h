#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace Engine {

// A texture a camera draws into; its pixels live in the backend only.
class RenderTexture final : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 0);
    static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 0);

    int depth() const { return _depthBits; }
    bool isRenderTexture() const override { return true; }
    // Changes the size; the backend makes a new target.
    void Resize(int width, int height);

private:
    int _depthBits;
};

}  // namespace Engine
