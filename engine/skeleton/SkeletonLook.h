#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/skeleton/SkeletonData.h"

namespace Engine {

class Skeleton;
class Slot;

// One visible attachment, ready for whoever draws: the region (picture) name, four world-space
// corners and the final tint. Texts point into the skeleton data.
struct SkeletonDrawItem {
    int slotIndex = 0;
    std::string_view slotName;
    std::string_view attachmentName;
    std::string_view regionName;
    EAttachmentType type = EAttachmentType::Region;
    EBlendMode blend = EBlendMode::Normal;
    // Bottom-left, bottom-right, top-right, top-left of the picture (regions); the skeleton-space
    // bounds of the vertices (meshes).
    std::array<Vector3, 4> corners;
    Color color;  // skeleton x slot x attachment
};

// The skeleton's look, back to front (its draw order), with skeleton space mapped through
// `localToWorld` (the owning object's matrix). Regions and meshes show; bounding boxes, paths,
// points and clipping shapes are not pictures and are left out. `out` is cleared first.
void BuildSkeletonLook(const Skeleton& skeleton, const Matrix4x4& localToWorld, std::vector<SkeletonDrawItem>& out);

// Where an attachment's vertices are in skeleton space (regions: the four corners). Empty for
// attachments without vertices.
void ComputeWorldVertices(const Slot& slot, const AttachmentData& attachment, std::vector<Vector2>& out);

}  // namespace Engine
