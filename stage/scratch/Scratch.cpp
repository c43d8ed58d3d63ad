/*
 * Reveals a picture by painting. The layer begins fully transparent, and each stamp copies the
 * picture's pixels under the brush into _layerPixels, which the base class uploads after the move.
 * That array is also the memory of what is painted, so a pixel counts towards completion once. On
 * completion touch goes off and the listeners are told at once, without waiting for the optional
 * fades. SetMask belongs after SketchInit, which makes the texture and the child it works on.
 */
#include "stage/scratch/Scratch.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "stage/common/Common.h"
#include "stage/common/SpriteFade.h"

namespace {
constexpr double SUCCESS_FADE = 0.5;
// Nothing painted yet: white, invisible.
constexpr Engine::Color32 BLANK(255, 255, 255, 0);
}  // namespace

std::shared_ptr<Engine::Texture2D> Scratch::CopyBrush(const Engine::Texture2D& brush) const {
    return Common::GetClone(brush);
}

std::shared_ptr<Engine::Texture2D> Scratch::MakeLayer(int width, int height) {
    std::shared_ptr<Engine::Texture2D> layer = Common::GetClone(*sketchTexture);
    _layerPixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), BLANK);
    layer->SetPixels32(_layerPixels);
    layer->Apply();
    return layer;
}

bool Scratch::StampPixel(size_t index) {
    const Engine::Color32& picture = _sketchPixels[index];
    Engine::Color32& painted = _layerPixels[index];
    // Transparent picture pixels are left out here just as SketchInit leaves them out of the
    // total, so progress can reach 1 but not pass it.
    if (picture.a == 0 || painted == picture) return false;
    painted = picture;
    ++_curErasedPixel;
    return true;
}

void Scratch::Stamped(bool changed) {
    if (changed) PlaySound.Invoke();
}

void Scratch::Complete() {
    if (clearWhenSusscess) {
        for (const auto& sprite : fadeInSuccessImgList) FadeSprite(sprite.Get(), 1, SUCCESS_FADE);
        // The delay equals the fade-in time, so these start to go at 0.5 s, when the others are
        // fully in, and are gone at 1 s.
        for (const auto& sprite : fadeOutSuccessImgList)
            FadeSprite(sprite.Get(), 0, SUCCESS_FADE).SetDelay(SUCCESS_FADE);
    }
    SetTouchEnable(false);
    onPaintComplete.Invoke();
}

void Scratch::SetMask() {
    if (!sketchTexture2() || transform()->childCount() == 0) {
        Engine::Debug::LogError("Scratch: " + gameObject()->name() + " has no painted layer to mask with");
        return;
    }
    Engine::GameObject* layer = transform()->GetChild(0)->gameObject();
    auto* mask = layer->GetComponent<Engine::SpriteMask>();
    if (!mask) mask = layer->AddComponent<Engine::SpriteMask>();
    mask->sprite = Common::ToSprite(sketchTexture2(), static_cast<float>(pixelsPerUnit));
    if (auto* renderer = layer->GetComponent<Engine::SpriteRenderer>()) renderer->SetEnabled(false);
}

void Scratch::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<Scratch>("Scratch")
        .Base<ScratchSurface>()
        .Field("PlaySound", &Scratch::PlaySound)
        .Field("fadeInSuccessImgList", &Scratch::fadeInSuccessImgList)
        .Field("fadeOutSuccessImgList", &Scratch::fadeOutSuccessImgList)
        .Method("SetMask", &Scratch::SetMask);
}
