#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonLook.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class TypeRegistry;

// Draws the canvas skeleton (SkeletonGraphic) on its own object among the canvas's graphics, in
// the skeleton's current pose: each region with its picture or look by name (FindRegionPicture),
// a plain box where there is none. Set beside the SkeletonGraphic in the scene data.
class SkeletonGraphicLook final : public Graphic {
public:
    void PopulateMesh(UIMesh& mesh, const UIMeshContext& context) const override;

    static void RegisterType(TypeRegistry& registry);

private:
    mutable std::vector<SkeletonDrawItem> _look;
    // Boxes of regions without a look, kept while the canvas draws them.
    mutable std::map<std::string, SpritePlaceholder, std::less<>> _boxes;
};

}  // namespace Engine
