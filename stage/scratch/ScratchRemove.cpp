/*
 * Wipes a picture away. The layer begins as a copy of the picture, and each stamp sets the alpha
 * under the brush to 0, leaving the colours as they were. Completion is reported clearTime seconds
 * after the mark is passed, when the fade of the remains has run out.
 */
#include "stage/scratch/ScratchRemove.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/Tweens.h"
#include "stage/common/Common.h"
#include "stage/common/SpriteFade.h"

namespace {
constexpr double SUCCESS_FADE = 0.5;
constexpr uint8_t TARGET_ALPHA = 0;
}  // namespace

std::shared_ptr<Engine::Texture2D> ScratchRemove::CopyBrush(const Engine::Texture2D& brush) const {
    return Common::GetCloneRemove(brush);
}

std::shared_ptr<Engine::Texture2D> ScratchRemove::MakeLayer(int width, int height) {
    auto layer = Engine::Texture2D::Create(width, height);
    _pictureCopy = _sketchPixels;
    layer->SetPixels32(_pictureCopy);
    layer->Apply();
    return layer;
}

bool ScratchRemove::StampPixel(size_t index) {
    Engine::Color32& pixel = _pictureCopy[index];
    // Covers pixels wiped before and those transparent from the start; SketchInit counts neither
    // kind twice nor the second at all, so the progress stays within 1.
    if (pixel.a == TARGET_ALPHA) return false;
    pixel.a = TARGET_ALPHA;
    ++_curErasedPixel;
    return true;
}

void ScratchRemove::Complete() {
    if (!fadeSuccessImgList.empty()) FadeSprite(fadeSuccessImgList.front().Get(), 1, SUCCESS_FADE);
    if (clearWhenSusscess) {
        FadeSprite(sketchRenderer(), 0, clearTime);
        SetTouchEnable(false);
    }
    // Without clearWhenSusscess touch is still on during this wait, and the call is what ends the
    // painting.
    Engine::Tweens::DelayedCall(clearTime, Engine::Action<>(this, [this] {
                                    SetTouchEnable(false);
                                    onPaintComplete.Invoke();
                                }));
}

void ScratchRemove::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<ScratchRemove>("ScratchRemove")
        .Base<ScratchSurface>()
        .Field("fadeSuccessImgList", &ScratchRemove::fadeSuccessImgList);
}
