#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/skeleton/SkeletonData.h"

namespace Engine {

// Skeleton data by asset path, read once per process and shared by every skeleton that shows
// it. A path is tried as given, then under the root folder, each also with ".json" added.
class SkeletonDataLibrary {
public:
    // The folder asset paths are relative to (the game's assets folder).
    static void SetRoot(std::string folder);
    static const std::string& root();

    // The data, or none when the file is missing or broken; the reason is logged as an error
    // once per path.
    static std::shared_ptr<const SkeletonData> Load(std::string_view path, float scale = 1.0f);
    // Makes `data` the answer for `path` (data built in code, or read by the assets module).
    static void Add(std::string path, std::shared_ptr<const SkeletonData> data, float scale = 1.0f);
    // Forgets everything loaded (the engine's reset does this).
    static void Clear();
};

}  // namespace Engine
