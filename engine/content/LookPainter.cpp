#include "engine/content/LookPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "engine/ui/FontFace.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Utf8.h"

namespace Engine {

namespace {

constexpr double PI = 3.14159265358979323846;
// Samples per side of a painted pixel at most, when a glyph is shrunk a lot.
constexpr int MAX_SUPERSAMPLES = 4;
// A typo in a box's size must not take gigabytes.
constexpr int MAX_BOX_SIDE = 4096;

// Premultiplied colour in 0..1, for filtering without dark fringes.
struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
};

// Pixels top row first, as SDL_ttf gives them.
struct Image {
    int width = 0, height = 0;
    std::vector<Premul> pixels;
    Premul At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {};
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// Code points that join or modify their neighbours rather than draw: the joiner, variation
// selectors, the keycap mark, tag characters, and spaces between glyphs. A face need not list them.
bool IsJoiner(char32_t cp) {
    return cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0x20E3 || (cp >= 0xE0020 && cp <= 0xE007F) ||
           cp == ' ';
}

// The first face of the glyph fonts that has every drawn code point of `glyph`.
FontFace* FaceFor(const std::string& glyph) {
    const std::vector<char32_t> cps = Utf8::Decode(glyph);
    for (FontFace* face : FontLibrary::Resolve(LookPainter::GLYPH_FONT)) {
        if (!face->isLoaded()) continue;
        const bool all =
            std::all_of(cps.begin(), cps.end(), [face](char32_t cp) { return IsJoiner(cp) || face->HasGlyph(cp); });
        if (all) return face;
    }
    return nullptr;
}

// `surface` as premultiplied pixels, cut to the box around its ink. Empty when it has none.
Image InkOf(SDL_Surface* surface) {
    Image out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!rgba) return out;
    const auto* bytes = static_cast<const std::uint8_t*>(rgba->pixels);
    auto alpha = [&](int x, int y) { return bytes[y * rgba->pitch + x * 4 + 3]; };
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (alpha(x, y) > 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 >= x0 && y1 >= y0) {
        out.width = x1 - x0 + 1;
        out.height = y1 - y0 + 1;
        out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                const std::uint8_t* s = bytes + (y0 + y) * rgba->pitch + (x0 + x) * 4;
                const float a = s[3] / 255.0f;
                out.pixels[static_cast<size_t>(y * out.width + x)] = {s[0] / 255.0f * a, s[1] / 255.0f * a,
                                                                      s[2] / 255.0f * a, a};
            }
    }
    SDL_FreeSurface(rgba);
    return out;
}

// One line of text in `face` at `size`, in `ink`, as premultiplied pixels (uncut).
Image RenderLine(FontFace* face, int size, const std::string& text, SDL_Color ink) {
    Image out;
    TTF_Font* font = face ? face->Handle(size, false, false) : nullptr;
    if (!font || text.empty()) return out;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), ink);
    if (!surface) return out;
    out = InkOf(surface);
    SDL_FreeSurface(surface);
    return out;
}

Premul Bilinear(const Image& image, float x, float y) {
    const float fx = x - 0.5f, fy = y - 0.5f;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
    const Premul a = image.At(ix, iy), b = image.At(ix + 1, iy), c = image.At(ix, iy + 1), d = image.At(ix + 1, iy + 1);
    auto mix = [&](float pa, float pb, float pc, float pd) {
        return (pa * (1 - tx) + pb * tx) * (1 - ty) + (pc * (1 - tx) + pd * tx) * ty;
    };
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
}

void Over(Premul& under, const Premul& over) {
    const float k = 1 - over.a;
    under = {over.r + under.r * k, over.g + under.g * k, over.b + under.b * k, over.a + under.a * k};
}

// How far pixel (x, y) of a w x h picture is from the centre of an ellipse filling it (1 on the rim).
float EllipseDistance(int x, int y, int w, int h) {
    const float rx = static_cast<float>(w) / 2, ry = static_cast<float>(h) / 2;
    const float dx = (static_cast<float>(x) + 0.5f - rx) / rx;
    const float dy = (static_cast<float>(y) + 0.5f - ry) / ry;
    return std::sqrt(dx * dx + dy * dy);
}

// Whether pixel (x, y) of a w x h picture is inside the box's shape.
bool InsideBox(EPlaceholderShape shape, int x, int y, int w, int h) {
    return shape != EPlaceholderShape::Ellipse || EllipseDistance(x, y, w, h) <= 1.0f;
}

// How much of pixel (x, y) the box covers, with a one-pixel soft rim around an ellipse.
float Coverage(EPlaceholderShape shape, int x, int y, int w, int h) {
    if (shape != EPlaceholderShape::Ellipse) return 1.0f;
    const float edge = 2.0f / static_cast<float>(std::max(1, std::min(w, h)));
    return std::clamp((1.0f - EllipseDistance(x, y, w, h)) / edge + 0.5f, 0.0f, 1.0f);
}

// Draws `glyph` into `canvas` (top row first), fitted into the middle `look.scale` of it.
void DrawGlyph(const Image& glyph, const GlyphLook& look, int w, int h, std::vector<Premul>& canvas) {
    const double angle = look.rotation * PI / 180.0;
    const auto c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
    const auto gw = static_cast<float>(glyph.width), gh = static_cast<float>(glyph.height);
    // The glyph is fitted as drawn, before its turn, so the frames of a spin keep one size; what a
    // turn carries past the box is cut (a scale below 1 leaves room for it).
    const float scale = std::clamp(look.scale, 0.01f, 1.0f);
    const float k = std::min(static_cast<float>(w) * scale / gw, static_cast<float>(h) * scale / gh);
    const int n = std::clamp(static_cast<int>(std::ceil(1.0f / k)), 1, MAX_SUPERSAMPLES);
    const Premul tint{look.tint.r * look.tint.a, look.tint.g * look.tint.a, look.tint.b * look.tint.a, look.tint.a};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Premul sum;
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    // From the picture's centre, y up; turned back and scaled into the glyph.
                    const float dx = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / static_cast<float>(n) -
                                     static_cast<float>(w) / 2;
                    const float dy = static_cast<float>(h) / 2 - static_cast<float>(y) -
                                     (static_cast<float>(sy) + 0.5f) / static_cast<float>(n);
                    float gx = (dx * c + dy * s) / k;
                    const float gy = (-dx * s + dy * c) / k;
                    if (look.mirror) gx = -gx;
                    const Premul p = Bilinear(glyph, gx + gw / 2, gh / 2 - gy);
                    sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
                }
            }
            const auto samples = static_cast<float>(n * n);
            const Premul p{sum.r / samples * tint.r, sum.g / samples * tint.g, sum.b / samples * tint.b,
                           sum.a / samples * tint.a};
            Over(canvas[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)], p);
        }
    }
}

// The caption on a pale strip along the bottom, shrunk to fit the width.
void DrawCaption(const std::string& caption, int w, int h, std::vector<Premul>& canvas) {
    FontFace* face = nullptr;
    for (FontFace* f : FontLibrary::Resolve(""))
        if (f->isLoaded()) {
            face = f;
            break;
        }
    const Image text = RenderLine(face, std::clamp(h / 6, 8, 28), caption, SDL_Color{30, 30, 30, 255});
    if (text.width == 0) return;
    const float k = std::min(1.0f, static_cast<float>(w) * 0.95f / static_cast<float>(text.width));
    const int tw = std::max(1, static_cast<int>(static_cast<float>(text.width) * k));
    const int th = std::max(1, static_cast<int>(static_cast<float>(text.height) * k));
    const int ox = (w - tw) / 2, oy = h - th - std::max(1, h / 40);
    for (int y = std::max(0, oy - 2); y < h; ++y)
        for (int x = std::max(0, ox - 2); x < std::min(w, ox + tw + 2); ++x)
            Over(canvas[static_cast<size_t>(y * w + x)], Premul{0.7f, 0.7f, 0.7f, 0.7f});
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            const int px = ox + x, py = oy + y;
            if (px < 0 || py < 0 || px >= w || py >= h) continue;
            const Premul p = Bilinear(text, (static_cast<float>(x) + 0.5f) / k, (static_cast<float>(y) + 0.5f) / k);
            Over(canvas[static_cast<size_t>(py * w + px)], p);
        }
}

std::shared_ptr<Texture2D> ToTexture(const std::vector<Premul>& canvas, int w, int h) {
    std::vector<Color32> pixels(canvas.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Premul& p = canvas[static_cast<size_t>(y * w + x)];
            auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
            const float a = p.a > 0 ? p.a : 1;
            // Textures keep the bottom row first.
            pixels[static_cast<size_t>((h - 1 - y) * w + x)] = {byte(p.r / a), byte(p.g / a), byte(p.b / a), byte(p.a)};
        }
    auto texture = Texture2D::Create(w, h, ETextureFormat::RGBA32, false);
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

struct PainterState {
    int fontVersion = -1;
    std::map<std::string, Image, std::less<>> strikes;  // an empty image: in none of the fonts
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> looks;
    int painted = 0;
};

PainterState& State() {
    static PainterState state;
    return state;
}

// The glyph drawn at the font's own size, cut to its ink.
const Image& Strike(const std::string& glyph) {
    PainterState& state = State();
    if (state.fontVersion != FontLibrary::version()) {
        state.fontVersion = FontLibrary::version();
        state.strikes.clear();
        state.looks.clear();
    }
    auto it = state.strikes.find(glyph);
    if (it != state.strikes.end()) return it->second;
    Image image;
    if (FontFace* face = FaceFor(glyph))
        image = RenderLine(face, LookPainter::STRIKE_SIZE, glyph, SDL_Color{255, 255, 255, 255});
    return state.strikes.emplace(glyph, std::move(image)).first->second;
}

}  // namespace

std::shared_ptr<Texture2D> LookPainter::PaintBox(const SpritePlaceholder& box, int width, int height) {
    const int w = std::clamp(width, 1, MAX_BOX_SIDE), h = std::clamp(height, 1, MAX_BOX_SIDE);
    auto texture = Texture2D::Create(w, h, ETextureFormat::RGBA32, false);
    std::vector<Color> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), box.color);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!InsideBox(box.shape, x, y, w, h))
                pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = Color::clear;
    texture->SetPixels(pixels);
    texture->Apply();
    return texture;
}

bool LookPainter::GlyphAvailable(const std::string& glyph) { return !glyph.empty() && Strike(glyph).width > 0; }

std::shared_ptr<Texture2D> LookPainter::PaintGlyph(const GlyphLook& look, int width, int height,
                                                   const SpritePlaceholder* backdrop, const std::string& caption) {
    const Image& glyph = Strike(look.glyph);
    if (glyph.width == 0) return nullptr;
    const int w = std::clamp(width, 1, MAX_SIDE), h = std::clamp(height, 1, MAX_SIDE);
    char head[160];
    const Color32 tint(look.tint), fill(backdrop ? backdrop->color : Color::clear);
    std::snprintf(head, sizeof head, "%dx%d r%.2f m%d t%02x%02x%02x%02x s%.3f b%d:%02x%02x%02x%02x|", w, h,
                  static_cast<double>(look.rotation), look.mirror ? 1 : 0, tint.r, tint.g, tint.b, tint.a,
                  static_cast<double>(look.scale), backdrop ? static_cast<int>(backdrop->shape) : -1, fill.r, fill.g,
                  fill.b, fill.a);
    const std::string key = head + look.glyph + "|" + caption;
    PainterState& state = State();
    if (auto it = state.looks.find(key); it != state.looks.end()) return it->second;

    std::vector<Premul> canvas(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (backdrop) {
        const Color& c = backdrop->color;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float a = c.a * Coverage(backdrop->shape, x, y, w, h);
                canvas[static_cast<size_t>(y * w + x)] = Premul{c.r * a, c.g * a, c.b * a, a};
            }
    }
    DrawGlyph(glyph, look, w, h, canvas);
    if (!caption.empty()) DrawCaption(caption, w, h, canvas);
    auto texture = ToTexture(canvas, w, h);
    texture->name = look.glyph;
    ++state.painted;
    return state.looks.emplace(key, std::move(texture)).first->second;
}

void LookPainter::Reset() {
    State().strikes.clear();
    State().looks.clear();
    State().painted = 0;
}

int LookPainter::paintedCount() { return State().painted; }

}  // namespace Engine
