/*
 * Draws a rectangle as one quad in the graphic's color, mapping uvRect's corners onto the
 * rectangle's corners.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMesh.h"

namespace Engine {

void RawImage::SetNativeSize() {
    if (!texture) return;
    RectTransform* rt = rectTransform();
    // Anchors brought to one point make the size delta the whole size: a 256 by 128 texture with a
    // uvRect width of 0.5 becomes 128 by 128.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(Vector2(static_cast<float>(texture->width()) * uvRect.width,
                             static_cast<float>(texture->height()) * uvRect.height));
}

void RawImage::PopulateMesh(UIMesh& mesh, const UIMeshContext&) const {
    const Rect r = rectTransform()->rect();
    mesh.BeginPart(texture.get(), nullptr);
    mesh.AddQuad(r.min(), r.max(), uvRect.min(), uvRect.max(), color);
}

void RawImage::RegisterType(TypeRegistry& registry) {
    registry.Register<RawImage>("RawImage")
        .Base<Graphic>()
        .Field("texture", &RawImage::texture)
        .Field("uvRect", &RawImage::uvRect);
}

}  // namespace Engine
