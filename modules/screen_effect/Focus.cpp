/*
 * Moves, shapes and sizes a spotlight by writing properties of one material, which Awake also
 * gives to the overlay's image. The scale is kept nowhere else: size() reads it back from the
 * material, and Change tweens between that reading and SetSize. The SetEase overloads choose what
 * later calls of Change use; a tween already started keeps its own.
 */
#include "modules/screen_effect/Focus.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector4.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace Tovix::Module::ScreenEffect {

namespace {
constexpr const char* MASK_POSITION = "_MaskPosition";
constexpr const char* MASK_TEX = "_MaskTex";
constexpr const char* SCALE = "_Scale";
}  // namespace

void Focus::Awake() {
    _image = GetComponent<Engine::Image>();
    // Until material files can be loaded the template cannot name one, so the overlay makes its
    // own spotlight look; the image must draw with the same material the moves write to.
    if (!_material) _material = Engine::Material::Create(Engine::EMaterialLook::Spotlight, "Spotlight");
    if (Engine::Image* image = _image.Get()) image->material = _material;
}

void Focus::SetPosition(float x, float y) {
    if (!_material) return;
    const float w = static_cast<float>(Engine::Screen::width());
    const float h = static_cast<float>(Engine::Screen::height());
    // On a 1280 x 720 screen the pixel (320, 540) becomes (0.25, 0.75). A side of 0 gives 0
    // instead of a division by zero.
    _material->SetVector(MASK_POSITION, Engine::Vector4(w > 0 ? x / w : 0.0f, h > 0 ? y / h : 0.0f, 0.0f, 0.0f));
}

void Focus::SetAlpah(float alpha) {
    if (Engine::Image* image = _image.Get()) image->color.a = alpha;
}

void Focus::SetEase(Engine::EEase ease) {
    _easeType = ease;
    _isEaseType = true;
}

void Focus::SetEase(const Engine::AnimationCurve& curve) {
    _animationCurve = curve;
    // _easeType keeps its old value but is passed over until SetEase is given an ease again.
    _isEaseType = false;
}

void Focus::SetTexture2D(std::shared_ptr<Engine::Texture2D> texture) {
    _texture2D = std::move(texture);
    // The argument has been moved from by now, so the material gets the member.
    if (_material) _material->SetTexture(MASK_TEX, _texture2D);
}

void Focus::SetSize(float size) {
    if (_material) _material->SetFloat(SCALE, size);
}

// Without a material this is 0, the same as CLOSED_SCALE.
float Focus::size() const { return _material ? _material->GetFloat(SCALE) : 0.0f; }

Engine::Tween Focus::Change(float radius, float duration, Engine::Action<> endCallback) {
    Engine::Tween tween = Engine::Tweens::To(
        this, [this] { return size(); }, [this](float s) { SetSize(s); }, radius, duration);
    // Three outcomes: the curve, the chosen ease, or no SetEase call at all, which leaves the
    // tween on the library's default.
    if (!_isEaseType) {
        tween.SetEase(_animationCurve);
    } else if (_easeType) {
        tween.SetEase(*_easeType);
    }
    tween.OnComplete(std::move(endCallback));
    return tween;
}

void Focus::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<Focus>("Focus")
        .Base<Engine::Behaviour>()
        .Field("_material", &Focus::_material)
        .Field("_easeType", &Focus::_easeType)
        .Field("_animationCurve", &Focus::_animationCurve);
}

}  // namespace Tovix::Module::ScreenEffect
