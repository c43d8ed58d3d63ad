/*
 * Tweens the alpha through a getter and a setter on the renderer's colour, and returns the tween
 * so the caller can control it.
 */
#include "stage/common/SpriteFade.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

Engine::Tween FadeSprite(Engine::SpriteRenderer* renderer, float alpha, double duration) {
    if (!renderer) return {};
    return Engine::Tweens::To(
        renderer, [renderer] { return renderer->color.a; }, [renderer](float a) { renderer->color.a = a; }, alpha,
        duration);
}
