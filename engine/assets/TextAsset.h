#pragma once

#include <string>

namespace Engine {

// A text file as a resource (string tables, sound tables before parsing, bundle texts).
struct TextAsset {
    std::string name;  // the last part of its path, as the game looks it up
    std::string text;
};

}  // namespace Engine
