#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/render/Texture.h"

namespace Engine {

enum class ETextureFormat { RGBA32 };

// A picture held in memory, readable and writable. Pixel arrays run row by row from the bottom
// row up, left to right. Writes change the memory copy; Apply bumps the version the backend
// watches, and the backend uploads the pixels when it next draws.
class Texture2D final : public Texture {
public:
    Texture2D(int width, int height, ETextureFormat format = ETextureFormat::RGBA32, bool mipChain = true);
    static std::shared_ptr<Texture2D> Create(int width, int height, ETextureFormat format = ETextureFormat::RGBA32,
                                             bool mipChain = true);
    // PNG or JPEG bytes; null (and a logged error) when they cannot be decoded.
    static std::shared_ptr<Texture2D> Decode(std::span<const std::uint8_t> bytes, bool mipChain = true);

    ETextureFormat format() const { return _format; }
    int mipmapCount() const { return _mipmapCount; }
    bool isReadable() const { return _readable; }

    // Coordinates outside the picture are clamped to its edge.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);

    std::vector<Color> GetPixels() const;
    // A block inside the picture; a block that does not fit logs an error and gives nothing.
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    // The array must hold width × height colours (the block's size for the block form); anything
    // else logs an error and changes nothing.
    void SetPixels(const std::vector<Color>& colors);
    void SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors);
    std::vector<Color32> GetPixels32() const;
    void SetPixels32(const std::vector<Color32>& colors);
    void SetPixels32(int x, int y, int blockWidth, int blockHeight, const std::vector<Color32>& colors);

    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    // New size, contents transparent black.
    bool Reinitialize(int width, int height);
    // Replaces size and pixels with a decoded PNG or JPEG and applies; false when undecodable.
    bool LoadImage(std::span<const std::uint8_t> bytes);

    // Copies a block of `source` to (dstX, dstY) of `destination`, as a GPU copy would: the
    // destination shows it without an Apply. A block that does not fit either texture logs an
    // error and copies nothing.
    static bool CopyPixels(const Texture2D& source, int srcX, int srcY, int blockWidth, int blockHeight,
                           Texture2D& destination, int dstX, int dstY);

    // What the backend uploads: width × height pixels, bottom row first.
    const std::vector<Color32>& pixelData() const { return _pixels; }

private:
    bool CheckReadable(const char* what) const;
    bool CheckBlock(int x, int y, int w, int h, const char* what) const;
    void SetSize(int width, int height);
    std::vector<Color32> GetPixels32Block(int x, int y, int w, int h) const;

    ETextureFormat _format;
    bool _mipChain;
    int _mipmapCount = 1;
    bool _readable = true;
    std::vector<Color32> _pixels;
};

}  // namespace Engine
