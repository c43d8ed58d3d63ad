/*
 * Renders text runs through SDL_ttf into textures and keeps them for reuse, keyed by face, pixel
 * size, style and text. Get returns a stored picture or makes one, and stamps it with the current
 * frame; Trim removes those whose stamp has grown too old. Pictures are white with the glyph
 * shapes in alpha, so one picture serves every text colour.
 */
#include "engine/ui/TextRunCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Time.h"
#include "engine/math/Color32.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/FontFace.h"

namespace Engine {

namespace {

// An entry last used exactly this many frames ago is still kept.
constexpr int KEEP_FRAMES = 300;

std::unordered_map<std::string, TextRunCache::Entry>& Cache() {
    static std::unordered_map<std::string, TextRunCache::Entry> cache;
    return cache;
}

bool Blank(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '\t') return false;
    return true;
}

// Every shown run is looked up every frame: the key is written into one reused string, so a
// lookup that finds its picture allocates nothing.
const std::string& Key(FontFace* face, int size, bool bold, bool italic, const std::string& text) {
    // The next call overwrites the returned string. Size 28 in bold gives the face's path, then
    // "#0#28b-" for face index 0, then the text.
    static std::string key;
    key.assign(face->path());
    key += '#';
    key += std::to_string(face->faceIndex());
    key += '#';
    key += std::to_string(size);
    key += bold ? 'b' : '-';
    key += italic ? 'i' : '-';
    key += text;
    return key;
}

bool Rasterise(FontFace* face, int size, bool bold, bool italic, const std::string& text, TextRunCache::Entry& out) {
    TTF_Font* font = face->Handle(size, bold, italic);
    if (!font) return false;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return false;
    // RGBA32 fixes the byte order whatever the machine, which puts alpha at byte 3 of each pixel
    // below.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return false;
    const int w = surface->w, h = surface->h;
    std::vector<Color32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_LockSurface(surface);
    for (int y = 0; y < h; ++y) {
        // Surfaces run from the top row; textures from the bottom one.
        const auto* row =
            static_cast<const unsigned char*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
        // Row 0 of the surface goes to row h - 1 of the texture. The source steps by pitch, as its
        // rows may be padded.
        Color32* dst = pixels.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x) dst[x] = Color32(255, 255, 255, row[x * 4 + 3]);
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    auto texture = Texture2D::Create(w, h, ETextureFormat::RGBA32, false);
    texture->SetPixels32(pixels);
    texture->Apply(false);
    out.texture = std::move(texture);
    out.width = w;
    out.height = h;
    // In pixels, like the width and height; the caller scales it to local units.
    out.ascent = static_cast<float>(TTF_FontAscent(font));
    return true;
}

}  // namespace

const TextRunCache::Entry* TextRunCache::Get(FontFace* face, int pixelSize, bool bold, bool italic,
                                             const std::string& text) {
    if (!face || text.empty() || Blank(text) || pixelSize < 1) return nullptr;
    const std::string& key = Key(face, pixelSize, bold, italic, text);
    auto& cache = Cache();
    auto it = cache.find(key);
    if (it == cache.end()) {
        Entry e;
        // A failure is not stored, so the next lookup tries again.
        if (!Rasterise(face, pixelSize, bold, italic, text, e)) return nullptr;
        // The map copies the key, so the reused string is free for the next lookup.
        it = cache.emplace(key, std::move(e)).first;
    }
    it->second.lastFrame = Time::frameCount();
    // Map entries do not move when others are added, so the pointer holds until Trim or Reset
    // removes this one.
    return &it->second;
}

void TextRunCache::Trim() {
    const int now = Time::frameCount();
    std::erase_if(Cache(), [now](const auto& kv) { return now - kv.second.lastFrame > KEEP_FRAMES; });
}

int TextRunCache::size() { return static_cast<int>(Cache().size()); }

void TextRunCache::Reset() { Cache().clear(); }

}  // namespace Engine
