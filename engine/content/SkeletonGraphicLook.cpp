/*
 * Builds the canvas mesh of a skeleton from its current pose, one textured or placeholder quad per
 * draw item. PopulateMesh has the sibling SkeletonGraphic fill _look, then picks a picture, a
 * described placeholder or a plain box for each region. Both members are mutable because this
 * happens in a const method.
 */
#include "engine/content/SkeletonGraphicLook.h"

#include "engine/content/SkeletonResources.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Matrix4x4.h"
#include "engine/platform/device/Device.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/UIMesh.h"

namespace Engine {

void SkeletonGraphicLook::PopulateMesh(UIMesh& mesh, const UIMeshContext&) const {
    auto* skeleton = gameObject()->GetComponent<SkeletonGraphic>();
    if (!skeleton || !skeleton->isActiveAndEnabled() || !skeleton->rendererEnabled) return;
    skeleton->BuildLook(_look);
    const Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    for (const SkeletonDrawItem& d : _look) {
        std::shared_ptr<Sprite> picture = FindRegionPicture(d.regionName);
        Vector2 uvMin(0, 0), uvMax(1, 1);
        if (picture && picture->texture()) {
            mesh.BeginPart(picture->texture().get(), nullptr);
            uvMin = picture->uvMin();
            uvMax = picture->uvMax();
        } else if (picture && picture->placeholder()) {
            mesh.BeginPart(nullptr, picture->placeholder());
        } else {
            auto box = _boxes.find(d.regionName);
            // A box is made once per region name and then reused. The mesh receives its address,
            // which holds because map nodes do not move when others are added.
            if (box == _boxes.end()) {
                SpritePlaceholder look;
                look.color = Color(0.8f, 0.8f, 0.8f, 1);
                if (Device::isDebugBuild()) look.label = std::string(d.regionName);
                box = _boxes.emplace(std::string(d.regionName), std::move(look)).first;
            }
            mesh.BeginPart(nullptr, &box->second);
        }
        const Color tint = d.color * color;
        // Listed in the order of d.corners, since corner i is paired with uvs[i].
        const Vector2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
        uint32_t first = 0;
        for (int i = 0; i < 4; ++i) {
            // Regions come in world space, meshes as their bounds in the skeleton's, which is ours.
            const Vector3 p = d.type == EAttachmentType::Region ? toLocal.MultiplyPoint3x4(d.corners[i]) : d.corners[i];
            const uint32_t index = mesh.AddVertex(Vector2(p.x, p.y), uvs[i], tint);
            if (i == 0) first = index;
        }
        // Splits the quad along one diagonal: with first at 4, the triangles are 4, 5, 6 and 4, 6,
        // 7. This needs the four vertices to be numbered in a row.
        mesh.AddTriangle(first, first + 1, first + 2);
        mesh.AddTriangle(first, first + 2, first + 3);
    }
}

void SkeletonGraphicLook::RegisterType(TypeRegistry& registry) {
    registry.Register<SkeletonGraphicLook>("SkeletonGraphicLook").Base<Graphic>();
}

}  // namespace Engine
