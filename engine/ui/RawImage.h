#pragma once

#include <memory>

#include "engine/math/Rect.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// A whole texture (a picture, or a camera's render texture) on a rectangle, showing the part of
// it that `uvRect` selects.
class RawImage final : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void SetNativeSize() override;
    void PopulateMesh(UIMesh& mesh, const UIMeshContext& context) const override;

    static void RegisterType(TypeRegistry& registry);
};

}  // namespace Engine
