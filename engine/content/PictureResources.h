#pragma once

#include <optional>
#include <string>

#include "engine/content/SpriteDescription.h"

namespace Engine {

// Pictures as resources, kinds "texture" (Texture2D) and "sprite" (Sprite):
// - `name.png`, `name.jpg` or `name.jpeg`: the picture; as a sprite the whole picture with the
//   settings of its description (centre pivot and 100 pixels per unit when it has none);
// - no picture: the placeholder look of its description, as a sprite without a texture (the
//   backend draws the look) or as a texture filled with the look's shape and colour;
// - neither: missing (null).
// A picture's description is `name.sprite.json` beside it, else its entry in placeholders.json.
// Bundle pictures have no file beside them; only the table describes them.
void RegisterPictureResources();

// The description of the picture at `path` in the assets folder; nullopt when there is none or
// it is faulty (logged).
std::optional<SpriteDescription> FindSpriteDescription(const std::string& path);

}  // namespace Engine
