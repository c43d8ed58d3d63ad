/*
 * Turns engine pictures, camera targets, placeholder looks and masks into SDL textures and keeps
 * them between frames. Pictures and targets are found by instance number, looks and masks by a
 * text key written into _key before LookEntry searches for it. Pixels made on the CPU are composed
 * in the shared _pixels buffer, top row first, and MakeStatic or Upload copies them to SDL. Each
 * lookup in the three maps stamps the current frame, which EndFrame later uses to drop idle
 * entries. Callers must not destroy the textures they get.
 */
#include "engine/platform/sdl/SdlTextures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/DrawList.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/FontLibrary.h"

namespace Engine {

namespace {

// Pictures not drawn for this many frames are dropped; one that comes back uploads again.
constexpr std::int64_t KEEP_FRAMES = 600;
// Checks run only on multiples of this, so an entry last used in frame 0 passes at 600, since 600
// is not above 600, and goes at 720.
constexpr std::int64_t EVICT_EVERY = 120;
// Placeholder looks are drawn at their declared size, within reason.
constexpr int MAX_LOOK_SIDE = 1024;
constexpr int DISC_SIDE = 256;

// Opaque red (255, 0, 0, 255) becomes 0xff0000ff. DrawLabel takes colours apart with the same
// shifts, so the two must change together.
std::uint32_t Pack(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    // SDL_PIXELFORMAT_ABGR8888 is R, G, B, A in memory on little-endian machines.
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16) | (static_cast<std::uint32_t>(a) << 24);
}

// Expects w * h tightly packed pixels of four bytes. SDL copies them during the update, so the
// caller may reuse its buffer at once.
SDL_Texture* MakeStatic(SDL_Renderer* renderer, int w, int h, const std::uint32_t* topDownPixels, bool smooth) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, topDownPixels, w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return t;
}

// Can be called in the middle of drawing, because the render target in use is put back. The draw
// colour and draw blend mode are not, so code that draws afterwards must set its own.
SDL_Texture* MakeTarget(SDL_Renderer* renderer, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    // A new target shows nothing until a camera draws into it.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, t);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetRenderTarget(renderer, previous);
    return t;
}

// Coverage of a pixel by an ellipse filling the box, with a one-pixel soft edge.
float EllipseCoverage(int x, int y, int w, int h) {
    const float rx = w * 0.5f, ry = h * 0.5f;
    const float dx = (x + 0.5f - rx) / rx, dy = (y + 0.5f - ry) / ry;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Distance 1 is the outline, and this is one pixel in that scale, 1/64 for a box of 128 by
    // 128. There a point on the outline gets 0.5, half a pixel inside gets 1 and half a pixel
    // outside gets 0.
    const float edge = 1.0f / std::max(1.0f, std::min(rx, ry));
    return std::clamp((1.0f - d) / edge + 0.5f, 0.0f, 1.0f);
}

// Writes the label into the look's pixels, centred and shrunk to fit.
void DrawLabel(std::vector<std::uint32_t>& pixels, int w, int h, const std::string& label, bool darkText) {
    if (label.empty() || w < 8 || h < 8) return;
    FontFace* face = nullptr;
    for (FontFace* f : FontLibrary::Resolve(""))
        if (f->isLoaded()) {
            face = f;
            break;
        }
    if (!face) return;
    const int size = std::clamp(h / 4, 8, 28);
    TTF_Font* font = face->Handle(size, true, false);
    if (!font) return;
    const SDL_Color ink = darkText ? SDL_Color{30, 30, 30, 255} : SDL_Color{255, 255, 255, 255};
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, label.c_str(), ink);
    if (!text) return;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(text);
    if (!rgba) return;
    const float room = w * 0.9f;
    // Only the width decides the shrink, and text is never enlarged. Text 300 wide in a look 200
    // wide has room for 180, so k is 0.6.
    const float k = rgba->w > room ? room / static_cast<float>(rgba->w) : 1.0f;
    const int tw = std::max(1, static_cast<int>(rgba->w * k)), th = std::max(1, static_cast<int>(rgba->h * k));
    const int ox = (w - tw) / 2, oy = (h - th) / 2;
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < th; ++y) {
        const int py = oy + y;
        // Text taller than the look gives a negative oy, so rows outside the pixel buffer have to
        // be skipped.
        if (py < 0 || py >= h) continue;
        const int sy = std::min(rgba->h - 1, static_cast<int>(y / k));
        for (int x = 0; x < tw; ++x) {
            const int px = ox + x;
            if (px < 0 || px >= w) continue;
            const int sx = std::min(rgba->w - 1, static_cast<int>(x / k));
            const std::uint8_t* s = src + sy * rgba->pitch + sx * 4;
            const float a = s[3] / 255.0f;
            if (a <= 0) continue;
            std::uint32_t& d = pixels[static_cast<size_t>(py * w + px)];
            auto mix = [a](std::uint32_t under, std::uint8_t over) {
                return static_cast<std::uint8_t>(std::lround(over * a + under * (1 - a)));
            };
            const std::uint8_t dr = mix(d & 0xff, s[0]), dg = mix((d >> 8) & 0xff, s[1]),
                               db = mix((d >> 16) & 0xff, s[2]);
            // The label stays inside the shape: its alpha is the shape's.
            d = Pack(dr, dg, db, static_cast<std::uint8_t>(d >> 24));
        }
    }
    SDL_FreeSurface(rgba);
}

}  // namespace

SdlTextures::SdlTextures(SDL_Renderer* renderer) : _renderer(renderer) {}

// The renderer must still exist here: SDL_DestroyRenderer frees its textures itself, and
// destroying them again afterwards would touch freed memory.
SdlTextures::~SdlTextures() {
    for (auto& [id, e] : _pictures) SDL_DestroyTexture(e.texture);
    for (auto& [id, e] : _targets) SDL_DestroyTexture(e.texture);
    for (auto& [key, e] : _looks) SDL_DestroyTexture(e.texture);
    for (Entry& e : _scratch)
        if (e.texture) SDL_DestroyTexture(e.texture);
    if (_disc.texture) SDL_DestroyTexture(_disc.texture);
}

// Leaves the entry untouched when there is nothing to upload, so its old version stays and Picture
// tries again on the next call.
SDL_Texture* SdlTextures::Upload(Entry& e, const Texture& texture) {
    const auto* picture = dynamic_cast<const Texture2D*>(&texture);
    if (!picture) return nullptr;
    const int w = picture->width(), h = picture->height();
    const auto& data = picture->pixelData();
    if (w <= 0 || h <= 0 || data.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return nullptr;
    // The engine keeps the bottom row first; SDL wants the top row first.
    _pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const Color32* row = data.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w);
        std::uint32_t* out = _pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x) out[x] = Pack(row[x].r, row[x].g, row[x].b, row[x].a);
    }
    const bool smooth = texture.filterMode != EFilterMode::Point;
    // A changed picture of the same size reuses its texture, so pointers handed out earlier stay
    // valid; a new size destroys the old texture.
    if (e.texture && e.width == w && e.height == h) {
        SDL_UpdateTexture(e.texture, nullptr, _pixels.data(), w * 4);
        SDL_SetTextureScaleMode(e.texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    } else {
        if (e.texture) SDL_DestroyTexture(e.texture);
        e.texture = MakeStatic(_renderer, w, h, _pixels.data(), smooth);
    }
    e.width = w;
    e.height = h;
    e.version = texture.version();
    return e.texture;
}

SDL_Texture* SdlTextures::Picture(const Texture& texture) {
    if (texture.isRenderTexture()) return Target(static_cast<const RenderTexture&>(texture));
    Entry& e = _pictures[texture.GetInstanceID()];
    e.lastUsed = _frame;
    if (!e.texture || e.version != texture.version()) return Upload(e, texture);
    return e.texture;
}

// Picture also comes here for render textures, so sampling and drawing share one entry. A new size
// starts from a clear texture, and the earlier content is lost.
SDL_Texture* SdlTextures::Target(const RenderTexture& texture) {
    Entry& e = _targets[texture.GetInstanceID()];
    e.lastUsed = _frame;
    const int w = std::max(1, texture.width()), h = std::max(1, texture.height());
    if (!e.texture || e.width != w || e.height != h) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        e.texture = MakeTarget(_renderer, w, h);
        e.width = w;
        e.height = h;
    }
    return e.texture;
}

SdlTextures::Entry& SdlTextures::LookEntry() {
    // The key is built in a kept buffer, so a look already made costs no allocation to find.
    auto found = _looks.find(_key);
    return found != _looks.end() ? found->second : _looks[_key];
}

SDL_Texture* SdlTextures::PlaceholderLook(const SpritePlaceholder& look) {
    // The key uses the clamped size, so looks 1500 and 3000 wide with the rest equal share one
    // texture 1024 wide.
    const int w = std::clamp(static_cast<int>(std::lround(look.size.x)), 1, MAX_LOOK_SIDE);
    const int h = std::clamp(static_cast<int>(std::lround(look.size.y)), 1, MAX_LOOK_SIDE);
    const Color32 c(look.color);
    char head[96];
    std::snprintf(head, sizeof head, "look:%d:%d:%d:%u:%u:%u:%u:", static_cast<int>(look.shape), w, h, c.r, c.g, c.b,
                  c.a);
    _key.assign(head);
    // The label goes last and outside head, so neither its length nor colons inside it can make
    // two looks share a key.
    _key += look.label;
    Entry& e = LookEntry();
    e.lastUsed = _frame;
    if (e.texture) return e.texture;

    // A thin darker rim keeps neighbouring boxes of one colour apart.
    const int rim = std::max(1, std::min(w, h) / 40);
    const std::uint32_t fill = Pack(c.r, c.g, c.b, c.a);
    const std::uint32_t edge = Pack(static_cast<std::uint8_t>(c.r * 0.6f), static_cast<std::uint8_t>(c.g * 0.6f),
                                    static_cast<std::uint8_t>(c.b * 0.6f), c.a);
    // The buffer still holds the previous build, and the ellipse branch skips pixels outside the
    // shape, so everything has to start clear.
    _pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t& p = _pixels[static_cast<size_t>(y * w + x)];
            if (look.shape == EPlaceholderShape::Ellipse) {
                const float cover = EllipseCoverage(x, y, w, h);
                if (cover <= 0) continue;
                // A pixel is on the rim when the point rim pixels to its left, right, top or
                // bottom is fully outside the ellipse, or when it lies that close to the box's
                // left or top side.
                const bool onRim = EllipseCoverage(x, y, w, h) > 0 &&
                                   (x < rim || y < rim || EllipseCoverage(x - rim, y, w, h) <= 0 ||
                                    EllipseCoverage(x + rim, y, w, h) <= 0 || EllipseCoverage(x, y - rim, w, h) <= 0 ||
                                    EllipseCoverage(x, y + rim, w, h) <= 0);
                const std::uint32_t base = onRim ? edge : fill;
                p = (base & 0x00ffffffu) | (static_cast<std::uint32_t>(std::lround(c.a * cover)) << 24);
            } else {
                const bool onRim = x < rim || y < rim || x >= w - rim || y >= h - rim;
                p = onRim ? edge : fill;
            }
        }
    }
    const float luminance = 0.299f * look.color.r + 0.587f * look.color.g + 0.114f * look.color.b;
    // Comes after the fill, since the label blends over those colours. Pure yellow has a luminance
    // of 0.886 and gets dark text, pure green 0.587 and gets white.
    DrawLabel(_pixels, w, h, look.label, luminance > 0.6f);
    e.texture = MakeStatic(_renderer, w, h, _pixels.data(), true);
    e.width = w;
    e.height = h;
    return e.texture;
}

SDL_Texture* SdlTextures::MaskShape(const DrawMask& mask) {
    char head[96];
    const auto* picture = dynamic_cast<const Texture2D*>(mask.texture);
    if (picture) {
        // The version is part of the key, so a changed picture gets a new entry and the old one
        // ages out. Cut-offs equal to three decimals share a mask.
        std::snprintf(head, sizeof head, "mask:%d:%u:%.3f", picture->GetInstanceID(), picture->version(),
                      static_cast<double>(mask.alphaCutoff));
    } else if (mask.placeholder) {
        std::snprintf(head, sizeof head, "mask-shape:%d", static_cast<int>(mask.placeholder->shape));
    } else {
        return nullptr;
    }
    _key.assign(head);
    Entry& e = LookEntry();
    e.lastUsed = _frame;
    if (e.texture) return e.texture;
    const std::uint32_t on = Pack(255, 255, 255, 255);
    if (picture) {
        const int w = picture->width(), h = picture->height();
        const auto& data = picture->pixelData();
        if (w <= 0 || h <= 0 || data.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return nullptr;
        // The comparison below is strict: a cut-off of 0.5 gives 127, so alpha 128 passes and 127
        // does not. A cut-off of 0 still drops fully clear pixels.
        const auto cut = static_cast<int>(mask.alphaCutoff * 255.0f);
        _pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y) {
            const Color32* row = data.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w);
            for (int x = 0; x < w; ++x) _pixels[static_cast<size_t>(y * w + x)] = row[x].a > cut ? on : 0u;
        }
        e.texture = MakeStatic(_renderer, w, h, _pixels.data(), picture->filterMode != EFilterMode::Point);
        e.width = w;
        e.height = h;
    } else {
        // One size serves every placeholder of a shape, which is why the key leaves the size out.
        const int side = 128;
        _pixels.assign(static_cast<size_t>(side * side), on);
        if (mask.placeholder->shape == EPlaceholderShape::Ellipse)
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    if (EllipseCoverage(x, y, side, side) < 0.5f) _pixels[static_cast<size_t>(y * side + x)] = 0;
        e.texture = MakeStatic(_renderer, side, side, _pixels.data(), true);
        e.width = e.height = side;
    }
    return e.texture;
}

// Built on first use and kept until destruction, since EndFrame does not evict it. A failed
// creation leaves null, so the next call tries again.
SDL_Texture* SdlTextures::Disc() {
    if (_disc.texture) return _disc.texture;
    _pixels.assign(static_cast<size_t>(DISC_SIDE * DISC_SIDE), 0);
    for (int y = 0; y < DISC_SIDE; ++y)
        for (int x = 0; x < DISC_SIDE; ++x) {
            const float dx = (x + 0.5f) / DISC_SIDE * 2 - 1, dy = (y + 0.5f) / DISC_SIDE * 2 - 1;
            // Solid to 85% of the radius, then a soft rim.
            const float d = std::sqrt(dx * dx + dy * dy);
            // At distance 0.85 the quotient is 1, at 0.925 it is 0.5, and from 1 outwards, corners
            // included, it is 0.
            const float a = std::clamp((1.0f - d) / 0.15f, 0.0f, 1.0f);
            _pixels[static_cast<size_t>(y * DISC_SIDE + x)] =
                Pack(255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255)));
        }
    _disc.texture = MakeStatic(_renderer, DISC_SIDE, DISC_SIDE, _pixels.data(), true);
    return _disc.texture;
}

// A slot only grows, each side on its own: 800 by 600 followed by 600 by 900 leaves 800 by 900.
// Growing destroys the slot's old texture with its content, so a pointer from an earlier call must
// not be used after a larger request.
SDL_Texture* SdlTextures::Scratch(int slot, int width, int height) {
    if (slot < 0) return nullptr;
    if (_scratch.size() <= static_cast<size_t>(slot)) _scratch.resize(static_cast<size_t>(slot) + 1);
    Entry& e = _scratch[static_cast<size_t>(slot)];
    if (!e.texture || e.width < width || e.height < height) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        e.width = std::max(width, e.width);
        e.height = std::max(height, e.height);
        e.texture = MakeTarget(_renderer, e.width, e.height);
    }
    return e.texture;
}

void SdlTextures::Evict(std::unordered_map<int, Entry>& map) {
    for (auto it = map.begin(); it != map.end();) {
        if (_frame - it->second.lastUsed > KEEP_FRAMES) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            // Erasing invalidates the iterator, so the loop goes on from the one that erase
            // returns.
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlTextures::Evict(std::unordered_map<std::string, Entry>& map) {
    for (auto it = map.begin(); it != map.end();) {
        if (_frame - it->second.lastUsed > KEEP_FRAMES) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

// The count moves on before the check, so entries used in the frame just ended are one frame old
// here. Callers should ask for map textures again each frame, as an idle one may be destroyed now.
void SdlTextures::EndFrame() {
    ++_frame;
    if (_frame % EVICT_EVERY != 0) return;
    Evict(_pictures);
    Evict(_targets);
    Evict(_looks);
}

}  // namespace Engine
