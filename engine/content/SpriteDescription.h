#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/LookPainter.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Sprite.h"

namespace Engine {

// How a picture becomes a sprite, and how it looks while we have no art for it. Written beside the
// picture as `name.sprite.json`, or as one entry of `placeholders.json`:
//   {"pivot": [0.5, 0], "pixelsPerUnit": 100, "border": [12, 12, 12, 12],
//    "physicsShapes": [[[-50, 0], [50, 0], [0, 80]]],
//    "shape": "ellipse", "color": "#ff8800ff", "size": [120, 80], "label": "star",
//    "glyph": "💉", "rotation": 30, "mirror": true, "tint": "#ffffffc0", "glyphScale": 0.8}
// Every member may be left out. The border is in pixels (left, bottom, right, top); physics shapes
// are outlines in pixels around the pivot. Any of shape, color, size, label or glyph declares a
// placeholder look, which is drawn while no picture exists: a box (defaults: a white 100 x 100
// rectangle), or with a glyph, emoji or symbols fitted into the size (see LookPainter), over the
// box only where shape or colour are given. A glyph missing from the fonts shows the box, with a
// warning. The label is written on the look; a look without one shows the picture's name, in debug
// runs only.
struct SpriteDescription {
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = Sprite::DEFAULT_PIXELS_PER_UNIT;
    Vector4 border;
    std::vector<std::vector<Vector2>> physicsShapes;  // empty: the sprite's rectangle
    std::optional<SpritePlaceholder> placeholder;
    std::optional<GlyphLook> glyph;  // with a placeholder look only
    bool glyphBackdrop = false;      // the glyph is drawn over the placeholder's box

    // Every fault of `value`, named after `where`, goes to `errors`; nullopt when there is any.
    static std::optional<SpriteDescription> Read(const nlohmann::json& value, const std::string& where,
                                                 std::vector<std::string>& errors);

    // The picture as a sprite with these settings; null (logged) when the settings do not fit it.
    std::shared_ptr<Sprite> MakeSprite(std::shared_ptr<Texture2D> texture) const;
    // The placeholder look as a sprite; null when there is none. A glyph look is a sprite of its
    // painted pixels; a box is a sprite without a texture that the backend draws.
    std::shared_ptr<Sprite> MakePlaceholderSprite(const std::string& name) const;
    // The placeholder look as pixels a Part may read and write (a copy of its own); null when
    // there is none.
    std::shared_ptr<Texture2D> PaintPlaceholder(const std::string& name) const;

private:
    // The glyph look's shared pixels with `caption` on them; null without a glyph or when it is
    // missing from the fonts.
    std::shared_ptr<Texture2D> PaintGlyph(const std::string& caption) const;
};

}  // namespace Engine
