/*
 * Measures characters and lines of one font face with SDL_ttf and keeps the results. Advance,
 * LineHeight and Ascent take a resized handle from Handle, which gets it from Open; HasGlyph and
 * isLoaded need no size and ask Open directly. Each style has its own handle, opened on first use
 * and resized in place, so a handle is at the requested size only until the next Handle call for
 * that style. One failed open sets a flag for the whole object, and later opens are not tried.
 */
#include "engine/ui/FontFace.h"

#include <SDL2/SDL_ttf.h>

#include <utility>

namespace Engine {

namespace {
// Faces are opened at this size and resized per request.
constexpr int OPEN_SIZE = 32;

// Bit 0 is bold and bit 1 italic, so bold italic gives 3, the last of the four handle slots. Open
// tests the same bits.
int StyleIndex(bool bold, bool italic) { return (bold ? 1 : 0) | (italic ? 2 : 0); }

bool EnsureTtf() {
    if (TTF_WasInit() > 0) return true;
    return TTF_Init() == 0;
}

bool IsWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFF60) || cp >= 0x20000;
}
}  // namespace

FontFace::FontFace(std::string path, long faceIndex, std::string familyName)
    : _path(std::move(path)), _faceIndex(faceIndex), _familyName(std::move(familyName)) {}

FontFace::~FontFace() {
    // Once SDL_ttf has been shut down its fonts must not be closed any more, so the handles are
    // simply dropped.
    if (TTF_WasInit() <= 0) return;
    for (TTF_Font* f : _handles)
        if (f) TTF_CloseFont(f);
}

TTF_Font* FontFace::Open(int style) {
    if (_failed) return nullptr;
    if (_handles[static_cast<size_t>(style)]) return _handles[static_cast<size_t>(style)];
    if (_path.empty() || !EnsureTtf()) {
        _failed = true;
        return nullptr;
    }
    TTF_Font* f = TTF_OpenFontIndex(_path.c_str(), OPEN_SIZE, _faceIndex);
    if (!f) {
        _failed = true;
        return nullptr;
    }
    TTF_SetFontKerning(f, 0);
    int flags = TTF_STYLE_NORMAL;
    if (style & 1) flags |= TTF_STYLE_BOLD;
    if (style & 2) flags |= TTF_STYLE_ITALIC;
    TTF_SetFontStyle(f, flags);
    _handles[static_cast<size_t>(style)] = f;
    _handleSize[static_cast<size_t>(style)] = OPEN_SIZE;
    return f;
}

TTF_Font* FontFace::Handle(int size, bool bold, bool italic) {
    if (size < 1) size = 1;
    const int style = StyleIndex(bold, italic);
    TTF_Font* f = Open(style);
    if (!f) return nullptr;
    if (_handleSize[static_cast<size_t>(style)] != size) {
        TTF_SetFontSize(f, size);
        _handleSize[static_cast<size_t>(style)] = size;
    }
    return f;
}

bool FontFace::isLoaded() { return Open(0) != nullptr; }

bool FontFace::HasGlyph(char32_t cp) {
    auto it = _provided.find(cp);
    if (it != _provided.end()) return it->second;
    TTF_Font* f = Open(0);
    // Without a font, ASCII and the wide ranges count as present.
    const bool has = f ? TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0 : cp < 0x80 || IsWide(cp);
    _provided.emplace(cp, has);
    return has;
}

float FontFace::Advance(char32_t cp, int size, bool bold, bool italic) {
    if (size < 1) size = 1;
    // The style fills the low two bits, the size the bits above, and the character starts at bit
    // 24. For 'A' (65) at size 32 in bold the low part is 128 + 1 = 129.
    const uint64_t key = (static_cast<uint64_t>(cp) << 24) | (static_cast<uint64_t>(size & 0xFFFF) << 2) |
                         static_cast<uint64_t>(StyleIndex(bold, italic));
    auto it = _advances.find(key);
    if (it != _advances.end()) return it->second;
    float advance;
    if (TTF_Font* f = Handle(size, bold, italic)) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        advance = TTF_GlyphMetrics32(f, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &adv) == 0
                      ? static_cast<float>(adv)
                      : 0.0f;
    } else {
        // At size 20 a wide character takes 20 pixels and any other 11.
        advance = static_cast<float>(size) * (IsWide(cp) ? 1.0f : 0.55f);
    }
    _advances.emplace(key, advance);
    return advance;
}

float FontFace::LineHeight(int size) {
    if (size < 1) size = 1;
    auto it = _metrics.find(size);
    if (it == _metrics.end()) {
        // Estimates kept when no handle opens: size 20 gives a line height of 24 and an ascent of
        // 19.
        Metrics m{static_cast<float>(size) * 1.2f, static_cast<float>(size) * 0.95f};
        if (TTF_Font* f = Handle(size, false, false)) {
            m.lineHeight = static_cast<float>(TTF_FontLineSkip(f));
            m.ascent = static_cast<float>(TTF_FontAscent(f));
        }
        it = _metrics.emplace(size, m).first;
    }
    return it->second.lineHeight;
}

float FontFace::Ascent(int size) {
    // Called to fill the cache entry, so the lookup below, which clamps the size the same way,
    // cannot miss.
    LineHeight(size);
    return _metrics.find(size < 1 ? 1 : size)->second.ascent;
}

}  // namespace Engine
