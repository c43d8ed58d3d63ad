#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Sprite.h"

namespace Engine {

// How a picture becomes a sprite, and how it looks while we have no art for it. Written beside the
// picture as `name.sprite.json`, or as one entry of `placeholders.json`:
//   {"pivot": [0.5, 0], "pixelsPerUnit": 100, "border": [12, 12, 12, 12],
//    "physicsShapes": [[[-50, 0], [50, 0], [0, 80]]],
//    "shape": "ellipse", "color": "#ff8800ff", "size": [120, 80], "label": "star"}
// Every member may be left out. The border is in pixels (left, bottom, right, top); physics shapes
// are outlines in pixels around the pivot. Any of shape, color, size or label declares a
// placeholder look (defaults: a white 100 x 100 rectangle labelled with the picture's name), which
// is drawn while no picture exists.
struct SpriteDescription {
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = Sprite::DEFAULT_PIXELS_PER_UNIT;
    Vector4 border;
    std::vector<std::vector<Vector2>> physicsShapes;  // empty: the sprite's rectangle
    std::optional<SpritePlaceholder> placeholder;

    // Every fault of `value`, named after `where`, goes to `errors`; nullopt when there is any.
    static std::optional<SpriteDescription> Read(const nlohmann::json& value, const std::string& where,
                                                 std::vector<std::string>& errors);

    // The picture as a sprite with these settings; null (logged) when the settings do not fit it.
    std::shared_ptr<Sprite> MakeSprite(std::shared_ptr<Texture2D> texture) const;
    // The placeholder look as a sprite; null when there is none.
    std::shared_ptr<Sprite> MakePlaceholderSprite(const std::string& name) const;
};

}  // namespace Engine
