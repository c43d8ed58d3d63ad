#pragma once

#include <memory>
#include <string>

namespace Engine {

class FontFace;
class Texture2D;

// Pictures of text runs, rasterised with SDL_ttf in white (the vertex colour tints them) at the
// pixel size they are shown at. Kept while in use; a run not drawn for a while is dropped.
class TextRunCache {
public:
    struct Entry {
        std::shared_ptr<Texture2D> texture;
        int width = 0;
        int height = 0;
        float ascent = 0;  // pixels from the picture's top to the baseline
        int lastFrame = 0;
    };

    // Null when nothing can be drawn (blank text, no font).
    static const Entry* Get(FontFace* face, int pixelSize, bool bold, bool italic, const std::string& text);
    // Drops runs not drawn in the last few seconds of frames.
    static void Trim();
    static int size();
    static void Reset();
};

}  // namespace Engine
