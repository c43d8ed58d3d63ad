#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

// SDL_ttf's handle, declared as its header does so that users of this header need no SDL.
typedef struct _TTF_Font TTF_Font;

namespace Engine {

enum class EFontStyle { Normal, Bold, Italic, BoldAndItalic };

// One face of a font file, measured with SDL_ttf in pixels at a given size. Both backends and the
// layout pass measure through here, so text laid out in a test is laid out the same on screen.
// A face whose file cannot be opened measures with rough fixed widths so layouts still work.
class FontFace {
public:
    FontFace(std::string path, long faceIndex, std::string familyName);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const { return _path; }
    long faceIndex() const { return _faceIndex; }
    const std::string& familyName() const { return _familyName; }
    // False when the file could not be opened (the rough widths are in use).
    bool isLoaded();

    bool HasGlyph(char32_t cp);
    // Horizontal advance of one character.
    float Advance(char32_t cp, int size, bool bold, bool italic);
    // Distance from one baseline to the next, and from the top of a line to its baseline.
    float LineHeight(int size);
    float Ascent(int size);

    // For drawing: the SDL_ttf handle set to this size and style (null when not loaded). Kerning
    // is off, so a run drawn whole is as wide as the advances the layout added up.
    TTF_Font* Handle(int size, bool bold, bool italic);

private:
    struct Metrics {
        float lineHeight;
        float ascent;
    };
    TTF_Font* Open(int style);

    std::string _path;
    long _faceIndex;
    std::string _familyName;
    std::array<TTF_Font*, 4> _handles{};
    std::array<int, 4> _handleSize{};
    bool _failed = false;
    std::unordered_map<uint64_t, float> _advances;
    std::unordered_map<int, Metrics> _metrics;
    std::unordered_map<char32_t, bool> _provided;
};

}  // namespace Engine
