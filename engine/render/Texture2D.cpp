/*
 * Holds a picture in memory as rows of Color32 from the bottom up, whatever its format, and offers
 * checked reads, writes, decoding and block copies. Pixel setters change only the memory; Apply
 * must follow to raise the version that tells the backend to refresh. Resizing, loading and
 * copying raise it themselves. The readable flag gates the pixel getters and setters, but the
 * pixels stay in memory when it is cleared, which lets CopyPixels go on working.
 */
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/Debug.h"

namespace Engine {

namespace {

// Halves the longer side, rounding down, until it reaches 1. For 300 x 200 that is 300, 150, 75,
// 37, 18, 9, 4, 2, 1, so nine levels.
int MipCount(int width, int height, bool mipChain) {
    if (!mipChain) return 1;
    int n = 1;
    for (int s = std::max(width, height); s > 1; s >>= 1) ++n;
    return n;
}

// Decodes without touching SDL's video side: a surface in memory, converted to RGBA bytes.
bool DecodeImage(std::span<const std::uint8_t> bytes, int& width, int& height, std::vector<Color32>& out) {
    if (bytes.empty()) return false;
    // The stream reads the caller's memory in place, so the bytes must outlive the decoding.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return false;
    // The 1 makes SDL_image close the stream, on failure too, so no path here frees it.
    SDL_Surface* decoded = IMG_Load_RW(rw, 1);
    if (!decoded) return false;
    // RGBA32 means the byte order R, G, B, A on every platform, which lets whole rows be copied
    // straight into Color32 values.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the result is tested, so a failed conversion does not leak the decoded surface.
    SDL_FreeSurface(decoded);
    if (!rgba) return false;
    width = rgba->w;
    height = rgba->h;
    out.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    // Pictures store the top row first; our arrays start at the bottom.
    for (int y = 0; y < height; ++y) {
        // Steps by pitch because SDL may pad its rows. With a height of 3, y = 0 reads picture row
        // 2.
        const std::uint8_t* row = src + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(rgba->pitch);
        std::memcpy(&out[static_cast<size_t>(y) * static_cast<size_t>(width)], row, static_cast<size_t>(width) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace

Texture2D::Texture2D(int width, int height, ETextureFormat format, bool mipChain)
    : Texture(0, 0), _format(format), _mipChain(mipChain) {
    // The base starts at 0 x 0 because SetSize sets the real size along with the mip count and
    // pixel array, which must agree.
    SetSize(width, height);
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, ETextureFormat format, bool mipChain) {
    return std::make_shared<Texture2D>(width, height, format, mipChain);
}

std::shared_ptr<Texture2D> Texture2D::Decode(std::span<const std::uint8_t> bytes, bool mipChain) {
    // The 1 x 1 size is only a start; a successful LoadImage replaces size and pixels together.
    auto texture = std::make_shared<Texture2D>(1, 1, ETextureFormat::RGBA32, mipChain);
    if (!texture->LoadImage(bytes)) return nullptr;
    return texture;
}

// Sides below 1 become 1, so a texture always has a pixel and the clamps in GetPixel have a valid
// range. Old contents are lost: every pixel becomes transparent black. The version is left to the
// caller.
void Texture2D::SetSize(int width, int height) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    _mipmapCount = MipCount(_width, _height, _mipChain);
    _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), Color32(0, 0, 0, 0));
}

bool Texture2D::CheckReadable(const char* what) const {
    if (_readable) return true;
    Debug::LogError(std::string("Texture '") + name + "' is not readable (" + what + ").");
    return false;
}

// Blocks may touch the far edges, and an empty block passes. In a texture 8 wide, x = 6 with w = 2
// fits; w = 3 logs an error.
bool Texture2D::CheckBlock(int x, int y, int w, int h, const char* what) const {
    if (x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= _width && y + h <= _height) return true;
    Debug::LogError(std::string(what) + ": the block (" + std::to_string(x) + ", " + std::to_string(y) + ", " +
                    std::to_string(w) + ", " + std::to_string(h) + ") does not fit texture '" + name + "' of " +
                    std::to_string(_width) + " x " + std::to_string(_height) + ".");
    return false;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (!CheckReadable("GetPixel")) return Color::clear;
    // Reads outside the picture give the nearest edge pixel, whatever the wrap mode.
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    return _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (!CheckReadable("SetPixel")) return;
    // Unlike reads, writes outside are dropped silently; clamping them would smear colour along
    // the edge.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)] = Color32(color);
}

std::vector<Color> Texture2D::GetPixels() const { return GetPixels(0, 0, _width, _height); }

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
    std::vector<Color> out;
    // Failure gives an empty list, but so does a valid block of zero size.
    if (!CheckReadable("GetPixels") || !CheckBlock(x, y, blockWidth, blockHeight, "GetPixels")) return out;
    out.reserve(static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight));
    for (int row = 0; row < blockHeight; ++row) {
        const size_t base = static_cast<size_t>(y + row) * static_cast<size_t>(_width) + static_cast<size_t>(x);
        for (int col = 0; col < blockWidth; ++col) out.push_back(_pixels[base + static_cast<size_t>(col)]);
    }
    return out;
}

void Texture2D::SetPixels(const std::vector<Color>& colors) { SetPixels(0, 0, _width, _height, colors); }

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors) {
    if (!CheckReadable("SetPixels") || !CheckBlock(x, y, blockWidth, blockHeight, "SetPixels")) return;
    // The count must match exactly, since the loop below takes one colour per pixel without
    // checking. Nothing has been written yet, so a refused call leaves the picture unchanged.
    if (colors.size() != static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight)) {
        Debug::LogError("SetPixels: " + std::to_string(colors.size()) + " colours for a block of " +
                        std::to_string(blockWidth) + " x " + std::to_string(blockHeight) + ".");
        return;
    }
    // Runs on across rows: the colours are packed, bottom row first, while base skips to the
    // block's place in each texture row.
    size_t i = 0;
    for (int row = 0; row < blockHeight; ++row) {
        const size_t base = static_cast<size_t>(y + row) * static_cast<size_t>(_width) + static_cast<size_t>(x);
        for (int col = 0; col < blockWidth; ++col) _pixels[base + static_cast<size_t>(col)] = Color32(colors[i++]);
    }
}

// Checks neither the range nor readability. CopyPixels has validated the block before calling, and
// must be able to read unreadable textures.
std::vector<Color32> Texture2D::GetPixels32Block(int x, int y, int w, int h) const {
    std::vector<Color32> out;
    out.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int row = 0; row < h; ++row) {
        const auto from = _pixels.begin() + static_cast<std::ptrdiff_t>(y + row) * _width + x;
        out.insert(out.end(), from, from + w);
    }
    return out;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    if (!CheckReadable("GetPixels32")) return {};
    return _pixels;
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) { SetPixels32(0, 0, _width, _height, colors); }

void Texture2D::SetPixels32(int x, int y, int blockWidth, int blockHeight, const std::vector<Color32>& colors) {
    if (!CheckReadable("SetPixels32") || !CheckBlock(x, y, blockWidth, blockHeight, "SetPixels32")) return;
    if (colors.size() != static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight)) {
        Debug::LogError("SetPixels32: " + std::to_string(colors.size()) + " colours for a block of " +
                        std::to_string(blockWidth) + " x " + std::to_string(blockHeight) + ".");
        return;
    }
    for (int row = 0; row < blockHeight; ++row) {
        const size_t base = static_cast<size_t>(y + row) * static_cast<size_t>(_width) + static_cast<size_t>(x);
        // The list advances by blockWidth, the texture by its full width. For a block at (2, 3) in
        // a texture 8 wide, row 1 lands at index 4 * 8 + 2 = 34.
        std::copy_n(colors.begin() + static_cast<std::ptrdiff_t>(row) * blockWidth, blockWidth,
                    _pixels.begin() + static_cast<std::ptrdiff_t>(base));
    }
}

// Publishes earlier pixel writes. Giving up readability only clears the flag; a later LoadImage
// sets it again.
void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
    (void)updateMipmaps;  // the backend builds mip levels from level 0 when it uploads
    if (makeNoLongerReadable) _readable = false;
    BumpVersion();
}

// Clears the picture, keeps the format and mip choice, and leaves the readable flag as it was.
bool Texture2D::Reinitialize(int width, int height) {
    SetSize(width, height);
    BumpVersion();
    return true;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
    int w = 0, h = 0;
    // Decoding goes into locals, so a failure leaves the current picture, size and version
    // untouched.
    std::vector<Color32> decoded;
    if (!DecodeImage(bytes, w, h, decoded)) {
        Debug::LogError("Texture '" + name + "': the bytes are not a PNG or JPEG picture (" + IMG_GetError() + ").");
        return false;
    }
    _width = w;
    _height = h;
    _mipmapCount = MipCount(w, h, _mipChain);
    _pixels = std::move(decoded);
    _readable = true;
    BumpVersion();
    return true;
}

// Both blocks are checked before any pixel moves, so a refused copy changes nothing. Only the
// destination's version rises.
bool Texture2D::CopyPixels(const Texture2D& source, int srcX, int srcY, int blockWidth, int blockHeight,
                           Texture2D& destination, int dstX, int dstY) {
    if (!source.CheckBlock(srcX, srcY, blockWidth, blockHeight, "CopyPixels") ||
        !destination.CheckBlock(dstX, dstY, blockWidth, blockHeight, "CopyPixels"))
        return false;
    // A copy within one texture may overlap: read the whole block first. Like a GPU copy, it
    // works on pictures that are not readable.
    const bool sameTexture = &source == &destination;
    std::vector<Color32> block;
    // Moving rows 0 to 2 up by one in place would overwrite row 1 before it was read, repeating
    // row 0 upwards.
    if (sameTexture) block = source.GetPixels32Block(srcX, srcY, blockWidth, blockHeight);
    for (int row = 0; row < blockHeight; ++row) {
        // The temporary block is packed, so its rows are blockWidth apart and start at 0; the
        // source's are a full texture width apart.
        const auto from = sameTexture
                              ? block.begin() + static_cast<std::ptrdiff_t>(row) * blockWidth
                              : source._pixels.begin() + static_cast<std::ptrdiff_t>(srcY + row) * source._width + srcX;
        const auto to =
            destination._pixels.begin() + static_cast<std::ptrdiff_t>(dstY + row) * destination._width + dstX;
        std::copy_n(from, blockWidth, to);
    }
    destination.BumpVersion();
    return true;
}

}  // namespace Engine
