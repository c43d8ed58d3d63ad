/*
 * Holds what the gesture guides share: the enable and disable hooks, the tween id, and helpers for
 * the hand picture, its fades and its trail. Enabling and disabling lead to the virtual StartTween
 * and StopTween, which are empty here and filled in by each kind. The id must be set before a kind
 * tags its tweens with it, so overrides of Awake call this one first.
 */
#include "modules/hands_guide/HandsGuide.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace Tovix::Module::HandsGuide::Scripts {

void HandsGuide::Awake() { tweenId = GetInstanceID(); }

void HandsGuide::OnEnable() {
    if (playOnWake) StartTween();
}

void HandsGuide::OnDisable() { StopTween(); }

void HandsGuide::StartHandGuide() { Engine::Debug::Log("StartHandGuide"); }

void HandsGuide::StopHandGuide() { Engine::Debug::Log("StopHandGuide"); }

// Gives null when there is no hand or no renderer under it; ShowSprite and SetAlpha accept that
// null.
Engine::SpriteRenderer* HandsGuide::HandRenderer(Engine::Transform* handle) {
    return handle ? handle->gameObject()->GetComponentInChildren<Engine::SpriteRenderer>(true) : nullptr;
}

void HandsGuide::ShowSprite(Engine::SpriteRenderer* renderer, const std::shared_ptr<Engine::Sprite>& sprite) {
    if (renderer) renderer->sprite = sprite;
}

void HandsGuide::SetAlpha(Engine::SpriteRenderer* renderer, float alpha) {
    if (renderer) renderer->color.a = alpha;
}

// The getter and setter use the pointer unchecked, so callers test the renderer before asking for
// a fade.
Engine::Tween HandsGuide::FadeTo(Engine::SpriteRenderer* renderer, float alpha, double duration) {
    return Engine::Tweens::To(
        renderer, [renderer] { return renderer->color.a; }, [renderer](float a) { renderer->color.a = a; }, alpha,
        duration);
}

void HandsGuide::SetTrailTime(Engine::TrailRenderer* trail, float time) {
    if (trail) trail->time = time;
}

// Without a trail both outputs keep the caller's values. The scaled width is written back to the
// trail: a width of 0.5 under an x scale of 2 becomes 1, and a second call would make it 2, so
// call it once per guide.
void HandsGuide::TakeTrail(Engine::TrailRenderer* trail, float& originTime, float& originStartWidth) {
    if (!trail) return;
    originTime = trail->time;
    originStartWidth = trail->startWidth * transform()->localScale().x;
    trail->startWidth = originStartWidth;
}

void HandsGuide::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<HandsGuide>("HandsGuide")
        .Base<Engine::Behaviour>()
        .Field("playOnWake", &HandsGuide::playOnWake)
        .Field("loop", &HandsGuide::loop)
        .Field("loopInterval", &HandsGuide::loopInterval)
        .Field("startDelay", &HandsGuide::startDelay)
        .Field("animationCurve", &HandsGuide::animationCurve)
        .Method("StartHandGuide", &HandsGuide::StartHandGuide)
        .Method("StopHandGuide", &HandsGuide::StopHandGuide);
}

}  // namespace Tovix::Module::HandsGuide::Scripts
