#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Tweens.h"

namespace Engine {
class Sprite;
class SpriteRenderer;
class Transform;
class TrailRenderer;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::HandsGuide::Scripts {

// A cartoon hand showing the child a gesture. It starts by itself when enabled (unless told not
// to) and stops when disabled; the kinds below say what the hand does.
class HandsGuide : public Engine::Behaviour {
public:
    bool playOnWake = true;
    // Repeat the gesture; off plays it once.
    bool loop = true;
    float loopInterval = 3.0f;
    float startDelay = 1.0f;
    // The custom ease some kinds put on their gesture.
    Engine::AnimationCurve animationCurve;
    // The guide's tweens carry it (as text) so stopping finds them; the instance number by default.
    int tweenId = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual void StartHandGuide();
    virtual void StopHandGuide();

    static void RegisterType(Engine::TypeRegistry& registry);

protected:
    virtual void StartTween() {}
    virtual void StopTween() {}

    Engine::TweenId GuideId() const { return Engine::TweenId(std::to_string(tweenId)); }
    // The designer's curve as the tween's ease; a curve without keys leaves the tween's own ease.
    template <class T>
    T& Eased(T& tween) const {
        if (animationCurve.length() > 0) tween.SetEase(animationCurve);
        return tween;
    }

    // The first sprite renderer at or below the hand, which shows the pictures.
    static Engine::SpriteRenderer* HandRenderer(Engine::Transform* handle);
    static void ShowSprite(Engine::SpriteRenderer* renderer, const std::shared_ptr<Engine::Sprite>& sprite);
    static void SetAlpha(Engine::SpriteRenderer* renderer, float alpha);
    static Engine::Tween FadeTo(Engine::SpriteRenderer* renderer, float alpha, double duration);
    static void SetTrailTime(Engine::TrailRenderer* trail, float time);
    // The set-up of the kinds that draw a trail, when they come alive: remember its lifetime, and
    // make it as wide as the scaled guide draws it (its start width times the guide's x scale).
    void TakeTrail(Engine::TrailRenderer* trail, float& originTime, float& originStartWidth);
};

}  // namespace Tovix::Module::HandsGuide::Scripts
