/*
 * Drives one tint sprite: Init snaps it to transparent, while SetColor and SetAlpha tween it over
 * the same time and call back when the tween completes. SetColor stores its target in `color`,
 * which Init later reuses with the alpha cleared.
 */
#include "stage/tools/Background.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "stage/common/SpriteFade.h"

void Background::Start() { Init(); }

void Background::Init() {
    color.a = 0;
    if (Engine::SpriteRenderer* tint = background.Get()) tint->color = color;
}

void Background::SetAlpha(float alpha, Engine::Action<> callback) {
    FadeSprite(background.Get(), alpha, FADE).OnComplete(std::move(callback));
}

void Background::SetColor(float r, float g, float b, float a, Engine::Action<> callback) {
    color = Engine::Color(r, g, b, a);
    Engine::SpriteRenderer* tint = background.Get();
    // With no sprite the new `color` is still kept, but no tween starts and the callback is not
    // called.
    if (!tint) return;
    Engine::Tweens::To(
        tint, [tint] { return tint->color; }, [tint](Engine::Color c) { tint->color = c; }, color, FADE)
        .OnComplete(std::move(callback));
}

void Background::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<Background>("Background")
        .Base<ObjectCommonFunc>()
        .Field("background", &Background::background)
        .Field("color", &Background::color);
}
