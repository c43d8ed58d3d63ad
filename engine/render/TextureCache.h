#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture2D.h"

namespace Engine {

// Pictures read from files, decoded once per process and shared by everyone who asks for the
// same path. Forgotten when the engine resets.
class TextureCache {
public:
    // Null (and a logged error) when the file is missing or not a PNG or JPEG picture.
    static std::shared_ptr<Texture2D> Load(const std::string& path);
    static bool Contains(const std::string& path);
    static void Clear();
};

}  // namespace Engine
