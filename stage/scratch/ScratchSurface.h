#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"

namespace Engine {
class AudioClip;
class SpriteRenderer;
class Texture2D;
class Transform;
class TypeRegistry;
}  // namespace Engine

// A picture the child paints in or wipes away with a finger or a dragged tool. The surface works
// on copies of the picture and the brush held in memory: it stamps the brush along the stroke,
// writes the painted layer back once per stroke move, counts the pixels it changed against the
// picture's opaque ones and says when enough is done.
//
// The owning tool calls SketchInit and SketchStart, sets isTouchReady while its tool is held and
// listens to onPaintComplete. A stroke begins in the frame after isTouchReady is set, so a press
// handler (which runs after every other per-frame step) starts the stroke one frame later, where
// the pointer is then. The painted layer is the surface's first child.
class ScratchSurface : public Engine::Behaviour {
public:
    std::shared_ptr<Engine::Texture2D> sketchTexture;
    Engine::Vector2 sketchLocalPos;
    int32_t sketchOrder = 0;
    // Off: only the picture's transparent area can be painted, and progress counts that area.
    bool isScratch = true;
    // Pixels whose alpha is not 0 paint.
    std::shared_ptr<Engine::Texture2D> brushTexture;
    // The brush is resized to (2 x brushRadius + 1) pixels square.
    int32_t brushRadius = 50;
    // When set, the stroke follows this object (the tip of the dragged tool) instead of the finger.
    Engine::Ref<Engine::Transform> brushPosition;
    Engine::Ref<Engine::AudioClip> paintSoundClip;
    int32_t pixelsPerUnit = 100;
    // Stroke sampling distance in texture pixels.
    float pixelGap = 13;
    float eraseCompleteProgress = 0.85f;
    float clearTime = 1.5f;
    bool activeSuccessEffect = true;
    bool clearWhenSusscess = true;
    Engine::Event<> onPaintComplete;
    // Written by the owner: true when its tool is pressed, false on release.
    bool isTouchReady = false;

    void Update() override;

    // Fresh copies of the picture and the brush and an empty painted layer; painting stays off.
    void SketchInit();
    void SketchStart();
    void SetTouchEnable(bool isEnable);
    // Painting off, and the painted layer fades over `time` seconds.
    void SketchClear(float time);
    // Pixels changed over the picture's opaque pixels.
    float EraseProgress() const;

    // What the painted layer shows, and the counts behind EraseProgress.
    const std::shared_ptr<Engine::Texture2D>& sketchTexture2() const { return _sketchTexture2; }
    Engine::SpriteRenderer* sketchRenderer() const { return _sketchRenderer.Get(); }
    int whiteColorCnt() const { return _whiteColorCnt; }
    int curErasedPixel() const { return _curErasedPixel; }
    bool isTouchEnable() const { return _isTouchEnable; }
    bool bTouched() const { return _bTouched; }

    static void RegisterType(Engine::TypeRegistry& registry);

protected:
    // The brush copy before resizing, and the painted layer's texture, made once the picture's
    // pixels are read.
    virtual std::shared_ptr<Engine::Texture2D> CopyBrush(const Engine::Texture2D& brush) const = 0;
    virtual std::shared_ptr<Engine::Texture2D> MakeLayer(int width, int height) = 0;
    // One brush pixel over picture pixel `index`; true when it changed a pixel.
    virtual bool StampPixel(size_t index) = 0;
    // After each stamp, with whether any pixel changed.
    virtual void Stamped(bool changed) { (void)changed; }
    // The array the painted layer's texture is written from.
    virtual const std::vector<Engine::Color32>& LayerPixels() const = 0;
    virtual void Complete() = 0;
    // The painted layer's alpha at the end of SketchClear.
    virtual float ClearedAlpha() const = 0;

    // The picture as read at SketchInit (its alpha turned around when isScratch is off).
    std::vector<Engine::Color32> _sketchPixels;
    int _curErasedPixel = 0;

private:
    Engine::Vector2 StrokePoint() const;
    void StrokeMove();
    void Stamp(Engine::Vector2 at);
    bool PointerOverUI() const;
    void TestCompletion();

    std::shared_ptr<Engine::Texture2D> _sketchTexture2;
    std::vector<Engine::Color32> _brushPixels;
    int _sketchWidth = 0, _sketchHeight = 0;
    int _brushWidth = 0, _brushHeight = 0;
    int _whiteColorCnt = 0;
    Engine::Vector2 _prevPoint;
    Engine::Vector2 _sketchZeroPos;
    bool _isTouchEnable = false;
    bool _bTouched = false;
    bool _completed = false;
    Engine::Ref<Engine::SpriteRenderer> _sketchRenderer;
};
