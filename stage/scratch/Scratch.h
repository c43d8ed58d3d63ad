#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "stage/scratch/ScratchSurface.h"

namespace Engine {
class SpriteRenderer;
class TypeRegistry;
}  // namespace Engine

// Paint-to-reveal: the painted layer starts empty and the brush lays the picture's own pixels
// onto it. Done, it can fade pictures in and out, and its layer can serve as a mask.
class Scratch : public ScratchSurface {
public:
    // Raised after every brush stamp that changed a pixel.
    Engine::Event<> PlaySound;
    std::vector<Engine::Ref<Engine::SpriteRenderer>> fadeInSuccessImgList;
    std::vector<Engine::Ref<Engine::SpriteRenderer>> fadeOutSuccessImgList;

    // The first child shapes, with the painted pixels, where masked pictures show; its own
    // picture goes off.
    void SetMask();

    static void RegisterType(Engine::TypeRegistry& registry);

protected:
    std::shared_ptr<Engine::Texture2D> CopyBrush(const Engine::Texture2D& brush) const override;
    std::shared_ptr<Engine::Texture2D> MakeLayer(int width, int height) override;
    bool StampPixel(size_t index) override;
    void Stamped(bool changed) override;
    const std::vector<Engine::Color32>& LayerPixels() const override { return _layerPixels; }
    void Complete() override;
    float ClearedAlpha() const override { return 1; }

private:
    std::vector<Engine::Color32> _layerPixels;
};
