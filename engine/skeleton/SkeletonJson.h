#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/skeleton/SkeletonData.h"

namespace Engine {

// What reading a skeleton file gave: the data, or none and a sentence saying which file is
// wrong and how.
struct SkeletonLoadResult {
    std::shared_ptr<const SkeletonData> data;
    std::string error;

    explicit operator bool() const { return data != nullptr; }
};

// Reads skeleton files in the JSON export layout of 2-D skeletal animation tools, versions 3.8
// and 4.x (they name rotation values and Bézier handles differently). Keys it does not know are
// skipped; ik, transform, path, deform and physics timelines are read only for their key times,
// which count toward the animation's duration. A file holding ik, transform, path or physics
// constraints loads with one logged warning naming them (SkeletonData::unappliedConstraints).
// Never throws: anything wrong with the text, numbers beyond what a float holds included, is the
// file's load error.
class SkeletonJson {
public:
    // `sourceName` names the file in errors; the data is named after its stem. Positions and
    // lengths are multiplied by `scale` (file units to skeleton units).
    static SkeletonLoadResult ReadText(std::string_view text, std::string_view sourceName, float scale = 1.0f);
    static SkeletonLoadResult ReadFile(const std::string& path, float scale = 1.0f);
};

}  // namespace Engine
