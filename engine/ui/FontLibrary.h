#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class FontFace;

// The game's font names mapped to font files found at run time (assets/fonts.json). The CJK
// collections hold one face per region; the region follows the language, so Japanese text is
// drawn with Japanese glyph shapes and Korean with Korean ones.
class FontLibrary {
public:
    // Reads the font table from this file from now on (default: fonts.json in the assets folder).
    static void UseTable(const std::string& path);
    // "Japanese", "Korean", "Chinese Simplified", "ChineseTraditional", ...; any other language
    // uses the table's default region. Case and spaces do not matter.
    static void SetLanguage(std::string_view language);
    static const std::string& language();

    // The faces to try for a font name, in order: its own face, then the fallbacks (the Korean
    // display face, then DejaVu Sans). Never empty. A missing file is logged once.
    static const std::vector<FontFace*>& Resolve(std::string_view fontName);

    // Faces of a font collection in file order, read from the file ("Noto Sans CJK JP", ...).
    static const std::vector<std::string>& FaceNames(const std::string& path);

    // Changes whenever names may resolve to other faces (table or language changed).
    static int version();

    // Forgets the table, the language and the logged faults (opened fonts stay cached).
    static void Reset();
};

}  // namespace Engine
