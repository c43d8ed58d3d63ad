/*
 * Lets a brush work on a picture pixel by pixel, following the pointer or a brush tip. SketchInit
 * reads the picture and the brush and has the derived class build the layer; SketchStart then lets
 * touches in, which SetTouchEnable refuses on an unprepared surface. Setting isTouchReady asks for
 * a stroke: Update opens it once the pointer is clear of the UI, then stamps along the path until
 * the button is up. StampPixel, overridden by the derived class, changes a pixel and adds to the
 * count that completion is judged by.
 */
#include "stage/scratch/ScratchSurface.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/EventSystem.h"
#include "modules/input/InputManager.h"
#include "stage/common/Common.h"
#include "stage/common/SpriteFade.h"

using Engine::Color32;
using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr const char* LAYER_NAME = "sketch";
// A gap under one pixel would stamp without end.
constexpr float MIN_GAP = 1;

bool InputPaused() {
    using Tovix::Module::Input::InputManager;
    // Without an input manager nothing counts as paused.
    return InputManager::Exist() && InputManager::Instance()->Pause;
}

}  // namespace

// Can be called again to start over: the count, the stroke and the completion are reset, and an
// existing first child is used again as the layer. Touch is left off until SketchStart. On bad
// settings the layer texture is dropped, and that keeps touch from being turned on.
void ScratchSurface::SketchInit() {
    _curErasedPixel = 0;
    _isTouchEnable = false;
    _bTouched = false;
    _completed = false;
    // Odd, so that the brush has a middle pixel: radius 10 gives 21. A radius of -1 gives -1 and
    // is turned down below.
    const int side = 2 * brushRadius + 1;
    if (!sketchTexture || !brushTexture || side <= 0 || pixelsPerUnit <= 0) {
        _sketchTexture2.reset();
        Engine::Debug::LogError("ScratchSurface: " + gameObject()->name() +
                                " needs a picture, a brush, a brush radius of 0 or more and pixels per unit above 0");
        return;
    }

    _sketchPixels = sketchTexture->GetPixels32();
    _sketchWidth = sketchTexture->width();
    _sketchHeight = sketchTexture->height();
    // Turns the picture into its negative: holes become opaque and all else transparent. It must
    // come before MakeLayer and the pixel count, which both work from the result.
    if (!isScratch)
        for (Color32& c : _sketchPixels) c.a = c.a == 0 ? 255 : 0;
    _sketchTexture2 = MakeLayer(_sketchWidth, _sketchHeight);
    std::shared_ptr<Engine::Texture2D> brush =
        Common::ResizeTexture(*CopyBrush(*brushTexture), Vector2(static_cast<float>(side), static_cast<float>(side)));

    Engine::Transform* layer = transform()->childCount() > 0
                                   ? transform()->GetChild(0)
                                   : Engine::GameObject::Create(LAYER_NAME, transform())->transform();
    layer->SetLocalPosition(Vector3(sketchLocalPos.x, sketchLocalPos.y, 0));
    layer->SetLocalScale(Vector3::one);
    auto* renderer = layer->gameObject()->GetComponent<Engine::SpriteRenderer>();
    if (!renderer) renderer = layer->gameObject()->AddComponent<Engine::SpriteRenderer>();
    renderer->sprite = Common::ToSprite(_sketchTexture2, static_cast<float>(pixelsPerUnit));
    renderer->sortingOrder = sketchOrder;
    _sketchRenderer = renderer;

    // The total that EraseProgress divides by. It is taken from the picture's pixels, not the
    // layer's, because a layer may start out empty.
    _whiteColorCnt = static_cast<int>(
        std::count_if(_sketchPixels.begin(), _sketchPixels.end(), [](const Color32& c) { return c.a != 0; }));
    _brushPixels = brush->GetPixels32();
    _brushWidth = brush->width();
    _brushHeight = brush->height();
    // Laid out with the surface's own local x added as it stands, in pixels.
    _sketchZeroPos =
        Vector2(sketchLocalPos.x * static_cast<float>(pixelsPerUnit) - static_cast<float>(_sketchWidth / 2) +
                    transform()->localPosition().x,
                sketchLocalPos.y * static_cast<float>(pixelsPerUnit) - static_cast<float>(_sketchHeight / 2));
}

void ScratchSurface::SketchStart() { SetTouchEnable(true); }

void ScratchSurface::SetTouchEnable(bool isEnable) {
    // Only a prepared surface paints.
    _isTouchEnable = isEnable && _sketchTexture2 != nullptr;
    // An open stroke ends with the touch, so turning touch on again does not draw a line from the
    // old point.
    if (!_isTouchEnable) _bTouched = false;
}

void ScratchSurface::SketchClear(float time) {
    SetTouchEnable(false);
    FadeSprite(_sketchRenderer.Get(), ClearedAlpha(), time);
}

// A picture with no opaque pixel has a progress of 0, which avoids a division by zero.
float ScratchSurface::EraseProgress() const {
    return _whiteColorCnt > 0 ? static_cast<float>(_curErasedPixel) / static_cast<float>(_whiteColorCnt) : 0.0f;
}

void ScratchSurface::Update() {
    if (InputPaused()) {
        // A stroke asked for during a pause is forgotten, not kept for later. One already open
        // stays open, and goes on from its last point if the button is still held afterwards.
        isTouchReady = false;
        return;
    }
    if (!_isTouchEnable) return;
    if (isTouchReady) {
        if (PointerOverUI()) return;  // tried again next frame
        isTouchReady = false;
        _bTouched = true;
        _prevPoint = StrokePoint();
    } else if (_bTouched) {
        // Not only a release seen this frame: a tap that ended before the stroke began would
        // otherwise leave the stroke open for the next press anywhere on the screen.
        if (!Engine::Input::GetMouseButton(0))
            _bTouched = false;
        else
            StrokeMove();
    }
}

// A finger that has just landed is checked by its own id first; in any other phase, or without
// touches, the general pointer check decides.
bool ScratchSurface::PointerOverUI() const {
    if (Engine::Input::touchCount() > 0) {
        const Engine::Touch touch = Engine::Input::GetTouch(0);
        if (touch.phase == Engine::ETouchPhase::Began && Engine::EventSystem::IsPointerOverUI(touch.fingerId))
            return true;
    }
    return Engine::EventSystem::IsPointerOverUI();
}

// In pixels from the surface's own origin, not from the layer's corner; StrokeMove takes off
// _sketchZeroPos for that. With a layer 100 wide, no offset and the surface at local x 0, the zero
// is at -50, so a point at 0 falls on column 50.
Vector2 ScratchSurface::StrokePoint() const {
    Vector3 local;
    if (brushPosition) {
        const Vector3 tip = brushPosition->position();
        local = transform()->InverseTransformPoint(Vector3(tip.x, tip.y, 0));
    } else {
        local = Common::GetTouchLocalPosition(transform());
    }
    return Vector2(local.x, local.y) * static_cast<float>(pixelsPerUnit);
}

void ScratchSurface::StrokeMove() {
    const Vector2 current = StrokePoint();
    const Vector2 d = current - _prevPoint;
    const float gap = std::max(pixelGap, MIN_GAP);
    const float length = d.magnitude();
    // _prevPoint is kept here, so slow movement adds up over frames until it reaches the gap. It
    // also means that n is at least 1 below, and that a tap without movement paints nothing.
    if (length < gap) return;
    const int n = static_cast<int>(length / gap);
    // A move of 10 with a gap of 3 gives n = 3: stamps at 0, 3.33 and 6.67, then one at 10 from
    // the line after. The steps are stretched to fit the length, so they are never shorter than
    // the gap.
    for (int i = 0; i < n; ++i) Stamp(_prevPoint + d / static_cast<float>(n) * static_cast<float>(i) - _sketchZeroPos);
    Stamp(current - _sketchZeroPos);
    // Uploaded once for the whole move, after its last stamp, instead of once per stamp.
    _sketchTexture2->SetPixels32(LayerPixels());
    _sketchTexture2->Apply();
    TestCompletion();
    _prevPoint = current;
}

// Centres the brush on the point: 21 wide at x 50, it covers columns 40 to 60. Parts beyond the
// picture's edge are skipped, as are the brush's transparent pixels, which give it its shape.
// Stamped is told even when nothing changed.
void ScratchSurface::Stamp(Vector2 at) {
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    const int left = x - _brushWidth / 2;
    const int bottom = y - _brushHeight / 2;
    bool changed = false;
    for (int by = 0; by < _brushHeight; ++by) {
        const int row = bottom + by;
        if (row < 0 || row >= _sketchHeight) continue;
        for (int bx = 0; bx < _brushWidth; ++bx) {
            const int col = left + bx;
            if (col < 0 || col >= _sketchWidth) continue;
            if (_brushPixels[static_cast<size_t>(by) * _brushWidth + bx].a == 0) continue;
            changed |= StampPixel(static_cast<size_t>(row) * _sketchWidth + col);
        }
    }
    Stamped(changed);
}

void ScratchSurface::TestCompletion() {
    if (_completed || EraseProgress() < eraseCompleteProgress) return;
    // Reported once per SketchInit: later moves over a finished picture say nothing more.
    _completed = true;
    // Comes after the flag is set, so a listener that calls SketchInit from here keeps the fresh,
    // uncompleted state.
    Complete();
}

void ScratchSurface::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<ScratchSurface>("ScratchSurface")
        .Base<Engine::Behaviour>()
        .Field("sketchTexture", &ScratchSurface::sketchTexture)
        .Field("sketchLocalPos", &ScratchSurface::sketchLocalPos)
        .Field("sketchOrder", &ScratchSurface::sketchOrder)
        .Field("isScratch", &ScratchSurface::isScratch)
        .Field("brushTexture", &ScratchSurface::brushTexture)
        .Field("brushRadius", &ScratchSurface::brushRadius)
        .Field("brushPosition", &ScratchSurface::brushPosition)
        .Field("paintSoundClip", &ScratchSurface::paintSoundClip)
        .Field("pixelsPerUnit", &ScratchSurface::pixelsPerUnit)
        .Field("pixelGap", &ScratchSurface::pixelGap)
        .Field("eraseCompleteProgress", &ScratchSurface::eraseCompleteProgress)
        .Field("clearTime", &ScratchSurface::clearTime)
        .Field("activeSuccessEffect", &ScratchSurface::activeSuccessEffect)
        .Field("clearWhenSusscess", &ScratchSurface::clearWhenSusscess)
        .Field("onPaintComplete", &ScratchSurface::onPaintComplete)
        .Field("isTouchReady", &ScratchSurface::isTouchReady)
        .Method("SketchInit", &ScratchSurface::SketchInit)
        .Method("SketchStart", &ScratchSurface::SketchStart)
        .Method("SetTouchEnable", &ScratchSurface::SetTouchEnable)
        .Method("SketchClear", &ScratchSurface::SketchClear);
}
