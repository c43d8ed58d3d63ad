/*
 * Writes the colour and alpha of the Image that Awake finds on the same object. Until Awake has
 * run, or with no Image there, the setters do nothing and Change returns an empty Tween without
 * calling endCallback.
 */
#include "modules/screen_effect/Fade.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace Tovix::Module::ScreenEffect {

void Fade::Awake() { _image = GetComponent<Engine::Image>(); }

void Fade::SetColor(const Engine::Color& color) {
    Engine::Image* image = _image.Get();
    if (!image) return;
    image->color = Engine::Color(color.r, color.g, color.b, image->color.a);
}

void Fade::SetAlpha(float alpha) {
    Engine::Image* image = _image.Get();
    if (!image) return;
    image->color.a = alpha;
}

Engine::Tween Fade::Change(float value, float duration, Engine::EEase ease, Engine::Action<> endCallback) {
    Engine::Image* image = _image.Get();
    if (!image) return {};
    // Each step writes alpha alone, so SetColor can recolour the overlay while a fade runs.
    return Engine::Tweens::To(
               image, [image] { return image->color.a; }, [image](float a) { image->color.a = a; }, value, duration)
        .SetEase(ease)
        .SetId(FADE_ANIM_ID)
        .OnComplete(std::move(endCallback));
}

void Fade::RegisterType(Engine::TypeRegistry& registry) { registry.Register<Fade>("Fade").Base<Engine::Behaviour>(); }

}  // namespace Tovix::Module::ScreenEffect
