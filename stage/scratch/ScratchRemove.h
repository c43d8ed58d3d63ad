#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "stage/scratch/ScratchSurface.h"

namespace Engine {
class SpriteRenderer;
class TypeRegistry;
}  // namespace Engine

// Wipe-away: the painted layer starts as the picture and the brush clears its pixels. Done, the
// rest fades away over clearTime and the completion comes clearTime seconds later.
class ScratchRemove : public ScratchSurface {
public:
    // The first one fades in on completion.
    std::vector<Engine::Ref<Engine::SpriteRenderer>> fadeSuccessImgList;

    static void RegisterType(Engine::TypeRegistry& registry);

protected:
    std::shared_ptr<Engine::Texture2D> CopyBrush(const Engine::Texture2D& brush) const override;
    std::shared_ptr<Engine::Texture2D> MakeLayer(int width, int height) override;
    bool StampPixel(size_t index) override;
    const std::vector<Engine::Color32>& LayerPixels() const override { return _pictureCopy; }
    void Complete() override;
    float ClearedAlpha() const override { return 0; }

private:
    std::vector<Engine::Color32> _pictureCopy;
};
