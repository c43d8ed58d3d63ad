#pragma once

#include <string>

#include "engine/content/SpriteDescription.h"

namespace Engine {

// `placeholders.json` at the top of the assets folder: many pictures' descriptions in one file,
// by resource path or bundle asset name:
//   {"PopupResources/Icon/wifi": {"shape": "ellipse", "color": "#3399ff", "size": [96, 96]},
//    "CommonScene/home_back": {"color": "#bfe6ff", "size": [2560, 1440], "label": "home"}}
// Read once per assets folder; a faulty entry is logged once and left out, so its picture is missing.
class PlaceholderTable {
public:
    // The entry for `path`, or null.
    static const SpriteDescription* Find(const std::string& path);
    // Forgets what was read (the engine reset; tests that rewrite the file).
    static void Reset();

    static constexpr const char* FILE_NAME = "placeholders.json";
};

}  // namespace Engine
