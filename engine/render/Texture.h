#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Object.h"

namespace Engine {

enum class EFilterMode { Point, Bilinear, Trilinear };
enum class ETextureWrapMode { Repeat, Clamp, Mirror };

// Something a renderer or material can sample: a picture held in memory or a camera's target.
// Textures are shared assets (held by std::shared_ptr), not scene objects.
class Texture : public Object {
public:
    std::string name;
    EFilterMode filterMode = EFilterMode::Bilinear;
    ETextureWrapMode wrapMode = ETextureWrapMode::Clamp;

    int width() const { return _width; }
    int height() const { return _height; }
    // Bumped whenever what the backend shows must be refreshed (Apply, a resize, a copy).
    uint32_t version() const { return _version; }
    virtual bool isRenderTexture() const { return false; }

protected:
    Texture(int width, int height) : _width(width), _height(height) {}
    void BumpVersion() { ++_version; }

    int _width = 0;
    int _height = 0;

private:
    uint32_t _version = 1;
};

}  // namespace Engine
